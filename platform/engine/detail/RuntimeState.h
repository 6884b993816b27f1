#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Backend.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/InputState.h"
#include "platform/engine/LoadSceneMode.h"
#include "platform/engine/PreferenceFile.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/detail/SceneData.h"

namespace Engine {
class Behaviour;
class Component;
class GameObject;
}  // namespace Engine

namespace Engine::Detail {

/// The physics step (unit: scaled s).
inline constexpr float FixedStep = 0.02f;
/// At most this many physics steps per tick, so a slow frame cannot snowball.
inline constexpr int MaxFixedStepsPerTick = 20;

struct PendingLoad {
    SceneData* target = nullptr;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    int readyAtFrame = 0;
    std::shared_ptr<AsyncOperation> operation;

    void Watch(Scene scene) { operation = std::shared_ptr<AsyncOperation>(new AsyncOperation(scene)); }
    void SetProgress(float progress) { operation->progress_ = progress; }
    void MarkDone() {
        operation->done_ = true;
        operation->progress_ = 1.0f;
    }
};

struct RoutineEntry {
    Ref<Behaviour> owner;
    Coro::coroutine_handle<Routine::promise_type> handle;
    bool stopped = false;
};

/// Engine-internal state of the Runtime. Main thread only.
struct RuntimeState {
    RuntimeSettings settings;
    std::unique_ptr<Backend> backend;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;

    // Scenes by handle. Records are kept after unloading (see SceneData), the latest
    // `KeptUnloadedScenes` of them: a game reloading its scene for every game must not keep one per load.
    static constexpr std::size_t KeptUnloadedScenes = 16;
    std::unordered_map<int, std::unique_ptr<SceneData>> scenes;
    std::deque<int> unloadedScenes;  // oldest first
    int lastSceneHandle = 0;
    std::vector<SceneData*> loadedOrder;  // loaded, non-persistent scenes in load order
    SceneData* persistent = nullptr;
    SceneData* templates = nullptr;  // holds resource templates; never live
    SceneData* active = nullptr;
    SceneData* building = nullptr;
    std::deque<PendingLoad> pendingLoads;
    CallbackList<Scene, Scene> activeSceneChanged;
    CallbackList<Scene, LoadSceneMode> sceneLoaded;
    CallbackList<Scene> sceneUnloaded;
    bool firstNamedSceneChecked = false;  // a named scene has been active, or the unnamed one warned of

    // End-of-frame destruction.
    std::vector<Ref<GameObject>> pendingDestroyObjects;
    std::vector<Ref<Component>> pendingDestroyComponents;

    // Behaviours to drive, rebuilt when the structure changed.
    std::vector<Behaviour*> updateList;
    std::vector<Behaviour*> frameList;  // the snapshot a frame pass walks
    std::uint64_t structureVersion = 1;
    /// Tells this runtime's state from any earlier one of the process, which may have had the same
    /// address and structure version: caches of the scene key on both.
    std::uint64_t serial = NextSerial();
    std::uint64_t updateListVersion = 0;
    // The passes' own lists: the update list without the behaviours known to lack that hook, or not to
    // need a start any more. Rebuilt when the update list changes or a pass learns something new.
    std::vector<Behaviour*> startPass, updatePass, lateUpdatePass;
    std::uint64_t passListsVersion = 0;
    bool passListsStale = true;

    std::vector<RoutineEntry> routines;

    // Clock.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    double fixedAccumulator = 0.0;
    int frameCount = 0;  // ticks
    // Real time not yet run as ticks (unit: s).
    double tickBudget = 0.0;
    // Ticks in which the game clock advanced.
    std::int64_t gameTicks = 0;

    // What the current tick reads, and what the backend has reported since the last tick began.
    InputState input;
    InputState polled;
    // Taps queued by code (`Input::QueueTap`): each goes down in a tick and up in the next.
    std::deque<Vector2> queuedTaps;
    bool queuedTapHeld = false;
    Vector2 queuedTapAt;
    bool pointerIgnored = false;

    // Pause: the window's (in the background) and the game's own (`Application::SetPaused`), and the
    // game's pause as behaviours last heard of it.
    bool backgrounded = false;
    bool pauseHeld = false;
    bool pauseHeldNoticed = false;

    // Preferences.
    std::unique_ptr<PreferenceFile> prefs;
    double prefsChangedAt = -1.0;

    std::vector<std::pair<std::type_index, std::unique_ptr<RuntimeModule>>> modules;
    std::vector<std::pair<std::string, GameObject*>> loadedTemplates;  // owned by `templates`
    std::filesystem::path resourceDirectory;

    bool started = false;
    bool quitRequested = false;
    bool quitDelivered = false;

    SceneData& NewScene(std::string name, int buildIndex);
    /// None for an invalid handle and for a scene unloaded long ago.
    SceneData* Find(int handle) const;
    /// Notes that `scene` has unloaded, and forgets the oldest records past the kept number. The
    /// persistent scene is never forgotten.
    void NoteUnloaded(const SceneData& scene);
    void MarkStructureChanged() { ++structureVersion; }
    static std::uint64_t NextSerial() {
        static std::uint64_t last = 0;
        return ++last;
    }
    const std::vector<Behaviour*>& UpdateList();
    /// Brings the three pass lists up to date with the update list.
    void RefreshPassLists();
    /// Where new root objects go: the scene being built, else the active scene. None is active only while
    /// the engine shuts down, after the active scene went: then the persistent scene, which goes last.
    SceneData& TargetScene() const { return building ? *building : active ? *active : *persistent; }
};

}  // namespace Engine::Detail

namespace Engine::Detail {

/// The engine's way to a runtime's state.
struct RuntimeAccess {
    static RuntimeState& Of(Runtime& runtime) { return *runtime.state_; }
};
/// The running engine's state; throws std::logic_error without one, as `Runtime::Current` does.
inline RuntimeState& CurrentState() {
    return RuntimeAccess::Of(Runtime::Current());
}

/// Completes loads whose time has come, in request order (frame step 3).
void CompletePendingLoads(RuntimeState& s);
/// Tears a scene's objects down and marks it unloaded.
void UnloadScene(RuntimeState& s, SceneData& scene);
/// Carries out pending destructions (frame step 7).
void ProcessDestructions(RuntimeState& s);

}  // namespace Engine::Detail
