/*
 * Turns load requests into queue entries and carries them out later, at a frame boundary, so that
 * no scene is swapped while game code is still in the call that asked for it. A request reserves
 * the scene's data at once, which lets the caller hold a handle before anything is built.
 * `CompletePendingLoads` then unloads, builds, wakes and announces scenes in request order, and
 * `ProcessDestructions` frees objects and components queued for destruction. All of it works on
 * the one shared runtime state.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

using Detail::Lifecycle;
using Detail::RuntimeState;
using Detail::SceneData;

namespace {

RuntimeState& State() {
    return Detail::CurrentState();
}

// Runs its check once, on the first activated scene that has a name or a build index. A nameless
// scene with index -1 leaves the flag unset, so the check still waits for a later scene.
void NoteActivation(RuntimeState& s, const SceneData& scene) {
    if (s.firstNamedSceneChecked) return;
    if (scene.name.empty() && scene.buildIndex < 0) return;  // not one the game listed
    s.firstNamedSceneChecked = true;
    if (!scene.name.empty()) return;
    Log::Warning("The active scene (build index " + std::to_string(scene.buildIndex) +
                 ") has no name: start-up work that waits for the first named scene does not run until a "
                 "named scene becomes active");
}

// A synchronous load completes at the start of the next frame; an asynchronous one this many frames later.
constexpr int AsyncLoadFrames = 3;

// Shared by every load overload. A bad index is logged and gives null, with `handleOut` left
// untouched, so a caller's default Scene stays invalid.
std::shared_ptr<AsyncOperation> Request(int buildIndex, LoadSceneMode mode, bool async, Scene* handleOut) {
    RuntimeState& s = State();
    const BuildList& list = s.settings.buildList;
    if (buildIndex < 0 || buildIndex >= list.Count()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list (" +
                   std::to_string(list.Count()) + " scenes)");
        return nullptr;
    }
    SceneData& target = s.NewScene(list.NameAt(buildIndex), buildIndex);
    Detail::PendingLoad load;
    load.target = &target;
    load.buildIndex = buildIndex;
    load.mode = mode;
    // Requested at frame 10, a synchronous load is ready at 11 and an asynchronous one at 13.
    load.readyAtFrame = s.frameCount + (async ? AsyncLoadFrames : 1);
    if (async) load.Watch(SceneData::HandleOf(&target));
    // The queue stores a copy of `load`, so `Watch` has to come first for the queued entry to
    // share the operation returned to the caller.
    s.pendingLoads.push_back(load);
    if (handleOut) *handleOut = SceneData::HandleOf(&target);
    return load.operation;
}

std::optional<int> IndexByName(std::string_view name) {
    std::optional<int> index = State().settings.buildList.IndexOf(name);
    if (!index) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list or its name is misspelled");
    }
    return index;
}

}  // namespace

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Request(buildIndex, mode, false, nullptr);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (auto i = IndexByName(name)) Request(*i, mode, false, nullptr);
}

// The handle is valid on return, but `IsLoaded` stays false until the load completes.
Scene SceneManager::LoadScene(int buildIndex, const LoadSceneParameters& parameters) {
    Scene scene;
    Request(buildIndex, parameters.loadSceneMode, false, &scene);
    return scene;
}

Scene SceneManager::LoadScene(std::string_view name, const LoadSceneParameters& parameters) {
    Scene scene;
    if (auto i = IndexByName(name)) Request(*i, parameters.loadSceneMode, false, &scene);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Request(buildIndex, mode, true, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (auto i = IndexByName(name)) return Request(*i, mode, true, nullptr);
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex,
                                                             const LoadSceneParameters& parameters) {
    return LoadSceneAsync(buildIndex, parameters.loadSceneMode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             const LoadSceneParameters& parameters) {
    return LoadSceneAsync(name, parameters.loadSceneMode);
}

// Loaded at once, without the queue. It doesn't become active and `SceneLoaded` isn't raised for
// it.
Scene SceneManager::CreateScene(std::string name) {
    RuntimeState& s = State();
    SceneData& scene = s.NewScene(std::move(name), -1);
    scene.loaded = true;
    scene.live = true;
    s.loadedOrder.push_back(&scene);
    s.MarkStructureChanged();
    return SceneData::HandleOf(&scene);
}

Scene SceneManager::GetActiveScene() {
    RuntimeState& s = State();
    return SceneData::HandleOf(s.active);
}

bool SceneManager::SetActiveScene(Scene scene) {
    RuntimeState& s = State();
    SceneData* d = s.Find(scene.Handle());
    // Refuses a scene whose load is still pending, as well as unknown and persistent ones.
    if (!d || !d->loaded || d->persistent) return false;
    if (d == s.active) return true;
    const Scene previous = SceneData::HandleOf(s.active);
    // Switched before the callbacks run, so a listener that asks for the active scene gets the new
    // one.
    s.active = d;
    NoteActivation(s, *d);
    s.activeSceneChanged.InvokeGuarded([](const std::exception& e) { Log::Error(e.what()); }, previous,
                                       scene);
    return true;
}

int SceneManager::SceneCount() {
    return static_cast<int>(State().loadedOrder.size());
}

Scene SceneManager::GetSceneAt(int index) {
    RuntimeState& s = State();
    if (index < 0 || index >= static_cast<int>(s.loadedOrder.size())) return Scene();
    return SceneData::HandleOf(s.loadedOrder[index]);
}

int SceneManager::SceneCountInBuildSettings() {
    return State().settings.buildList.Count();
}

CallbackList<Scene, Scene>& SceneManager::ActiveSceneChanged() {
    return State().activeSceneChanged;
}
CallbackList<Scene, LoadSceneMode>& SceneManager::SceneLoaded() {
    return State().sceneLoaded;
}
CallbackList<Scene>& SceneManager::SceneUnloaded() {
    return State().sceneUnloaded;
}

// ---- completion (engine-internal) ----

namespace Detail {

namespace {
void LogError(const std::exception& e) {
    Log::Error(e.what());
}
}  // namespace

void UnloadScene(RuntimeState& s, SceneData& scene) {
    // Tears down all roots before freeing any of them. The index loop rereads the size each time,
    // so it survives roots being added by teardown code.
    for (std::size_t i = 0; i < scene.roots.size(); ++i) Lifecycle::Teardown(*scene.roots[i]);
    scene.roots.clear();
    scene.loaded = false;
    scene.live = false;
    s.loadedOrder.erase(std::remove(s.loadedOrder.begin(), s.loadedOrder.end(), &scene), s.loadedOrder.end());
    if (s.active == &scene) s.active = nullptr;
    s.MarkStructureChanged();
    s.sceneUnloaded.InvokeGuarded(LogError, SceneData::HandleOf(&scene));
    s.NoteUnloaded(scene);
}

// Strictly first in, first out: a load that isn't ready holds back those behind it. With an
// asynchronous load ready at frame 13 in front, a synchronous one ready at 11 waits until 13 too.
// A load requested by a callback in here is ready next frame at the earliest, so it can't keep the
// loop running.
void CompletePendingLoads(RuntimeState& s) {
    while (!s.pendingLoads.empty()) {
        for (PendingLoad& p : s.pendingLoads) {
            if (p.operation && !p.operation->IsDone()) {
                const int left = p.readyAtFrame - s.frameCount;
                // With 3, 2, 1 and 0 frames left this gives about 0, 0.3, 0.6 and 0.9. A load held
                // back past its frame stays at 0.9.
                p.SetProgress(std::clamp(0.9f - 0.3f * static_cast<float>(left), 0.0f, 0.9f));
            }
        }
        if (s.pendingLoads.front().readyAtFrame > s.frameCount) return;
        // Copied and popped before any game code runs, since callbacks may queue further loads.
        // The copy also keeps the operation alive if the caller has dropped it.
        PendingLoad load = s.pendingLoads.front();
        s.pendingLoads.pop_front();
        SceneData& target = *load.target;

        // Taken now because unloading the active scene clears `s.active`, and `activeSceneChanged`
        // has to report the old one.
        const Scene previous = SceneData::HandleOf(s.active);
        // From here on, objects created by code (also by an OnDestroy of the scenes going away) belong to
        // the scene being loaded, and wake with it.
        s.building = &target;
        if (load.mode == LoadSceneMode::Single) {
            // A copy, because `UnloadScene` erases from `loadedOrder`. The target isn't in that
            // list yet, so it isn't unloaded here.
            const std::vector<SceneData*> others = s.loadedOrder;
            for (SceneData* other : others) UnloadScene(s, *other);
        }

        Scene handle = SceneData::HandleOf(&target);
        Lifecycle::Guard([&] { s.settings.buildList.BuilderAt(load.buildIndex)(handle); });
        s.building = nullptr;

        // Set before the waking below, so code in an Awake already sees this scene as loaded and
        // counted.
        target.loaded = true;
        target.live = true;
        s.loadedOrder.push_back(&target);
        s.MarkStructureChanged();
        // Wake in tree order. Roots added by an Awake are woken when created, so a copy of the list serves.
        std::vector<GameObject*> roots;
        for (auto& r : target.roots) roots.push_back(r.get());
        for (GameObject* r : roots) Lifecycle::RefreshTree(*r);

        // An additive load takes over as active only when no scene is active. Listeners hear of
        // the change first, then of the load, and the operation completes last.
        if (load.mode == LoadSceneMode::Single || !s.active) {
            s.active = &target;
            NoteActivation(s, target);
            s.activeSceneChanged.InvokeGuarded(LogError, previous, handle);
        }
        s.sceneLoaded.InvokeGuarded(LogError, handle, load.mode);
        if (load.operation) {
            load.MarkDone();
            load.operation->Completed.InvokeGuarded(LogError, *load.operation);
        }
    }
}

void ProcessDestructions(RuntimeState& s) {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!s.pendingDestroyObjects.empty() || !s.pendingDestroyComponents.empty()) {
        std::vector<Ref<GameObject>> objects;
        // Swapped out so that teardown code can queue more while this batch is walked; the outer
        // loop picks those up.
        objects.swap(s.pendingDestroyObjects);
        for (Ref<GameObject>& ref : objects) {
            GameObject* o = ref.Get();
            // Already gone, for example queued twice or freed along with its parent.
            if (!o) continue;
            Lifecycle::Teardown(*o);
            if (GameObject* parent = o->Parent()) {
                auto& kids = Lifecycle::Children(*parent);
                // Searched for after the teardown, which may have changed the list of children.
                auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == o; });
                if (it != kids.end()) {
                    // Moved out before the erase, so the object dies only after the list is
                    // consistent again.
                    std::unique_ptr<GameObject> dying = std::move(*it);
                    kids.erase(it);
                }
            } else if (SceneData* scene = Lifecycle::SceneOf(*o)) {
                std::unique_ptr<GameObject> dying = scene->TakeRoot(*o);
            }
            s.MarkStructureChanged();
        }
        // Components come after objects, so those that died with their object are skipped below.
        std::vector<Ref<Component>> components;
        components.swap(s.pendingDestroyComponents);
        for (Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            Lifecycle::Teardown(*c);
            auto& list = Lifecycle::Components(c->GetGameObject());
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& k) { return k.get() == c; });
            if (it != list.end()) {
                std::unique_ptr<Component> dying = std::move(*it);
                list.erase(it);
            }
            s.MarkStructureChanged();
        }
    }
}

}  // namespace Detail

}  // namespace Engine
