#include "platform/engine/Runtime.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuitSignals.h"
#include "platform/engine/Random.h"
#include "platform/engine/StartupInitializer.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

using Detail::Lifecycle;
using Detail::RuntimeState;
using Detail::SceneData;

namespace {

// Set as the last step of the constructor, so a constructor that throws leaves no runtime behind,
// and cleared as the last step of the destructor body.
Runtime* current = nullptr;

// Preferences are written this long after the first unsaved change (unit: real s).
constexpr double PrefsAutoSaveDelay = 2.0;
// The last save of a run waits this long for another instance to let go of the file; saves during play
// never wait, they are tried again later.
constexpr std::chrono::milliseconds FinalSaveLockPatience(2000);

// Empty when there is none: no XDG_DATA_HOME, no HOME, and the working folder is gone.
std::filesystem::path DefaultDataDirectory() {
    const std::string& name = Application::Name();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : here / (name + "-data");
}

// Depth first, an object's own components before its children. An inactive object cuts off its
// whole subtree, whatever the children's own flags say.
void CollectBehaviours(GameObject& o, std::vector<Behaviour*>& out) {
    if (!o.ActiveSelf()) return;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (Lifecycle::IsBehaviour(c) && Lifecycle::IsEnableDelivered(c))
            out.push_back(static_cast<Behaviour*>(&c));
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectBehaviours(o.ChildAt(i), out);
}

// The pause notice to every behaviour; going to the background saves preferences.
void NotifyPause(RuntimeState& s, bool paused) {
    Log::Info(paused ? "application paused" : "application resumed");
    // A copy: a listener that quits rebuilds the update list under this walk.
    const std::vector<Behaviour*> list = s.UpdateList();
    for (Behaviour* b : list) Lifecycle::RunPause(*b, paused);
    if (paused && s.prefs->IsDirty()) s.prefs->Write();
}

}  // namespace

// ---- RuntimeState ----

SceneData& RuntimeState::NewScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<SceneData>();
    // Handles are never reused, so a forgotten scene's handle can never name a newer one.
    scene->handle = ++lastSceneHandle;
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    SceneData& made = *scene;
    scenes.emplace(made.handle, std::move(scene));
    return made;
}

SceneData* RuntimeState::Find(int handle) const {
    const auto it = scenes.find(handle);
    return it == scenes.end() ? nullptr : it->second.get();
}

void RuntimeState::NoteUnloaded(const SceneData& scene) {
    if (scene.persistent) return;
    if (std::find(unloadedScenes.begin(), unloadedScenes.end(), scene.handle) == unloadedScenes.end())
        unloadedScenes.push_back(scene.handle);
    while (unloadedScenes.size() > KeptUnloadedScenes) {
        const auto it = scenes.find(unloadedScenes.front());
        // Only a record that is still unloaded goes: nothing points at it any more.
        if (it != scenes.end() && !it->second->loaded && it->second.get() != active &&
            it->second.get() != building)
            scenes.erase(it);
        unloadedScenes.pop_front();
    }
}

// Loaded scenes come first in load order and the persistent scene last. Anything that changes
// which behaviours are collected must move structureVersion, or the old list is returned. The
// reference is to the shared list, so a caller that runs hooks while walking it needs a copy.
const std::vector<Behaviour*>& RuntimeState::UpdateList() {
    if (updateListVersion != structureVersion) {
        updateList.clear();
        for (SceneData* scene : loadedOrder) {
            for (std::size_t i = 0; i < scene->roots.size(); ++i)
                CollectBehaviours(*scene->roots[i], updateList);
        }
        for (std::size_t i = 0; i < persistent->roots.size(); ++i)
            CollectBehaviours(*persistent->roots[i], updateList);
        updateListVersion = structureVersion;
    }
    return updateList;
}

void RuntimeState::RefreshPassLists() {
    const std::vector<Behaviour*>& all = UpdateList();
    // The flag covers what the version does not: a behaviour that has started, or turned out to
    // lack a hook, leaves a pass list while the structure stays the same.
    if (!passListsStale && passListsVersion == structureVersion) return;
    startPass.clear();
    updatePass.clear();
    lateUpdatePass.clear();
    for (Behaviour* b : all) {
        if (!Lifecycle::IsStarted(*b)) startPass.push_back(b);
        if (!Lifecycle::LacksUpdate(*b)) updatePass.push_back(b);
        if (!Lifecycle::LacksLateUpdate(*b)) lateUpdatePass.push_back(b);
    }
    passListsVersion = structureVersion;
    passListsStale = false;
}

// ---- Runtime ----

Runtime::Runtime(RuntimeSettings settings, std::unique_ptr<Backend> backend)
    : state_(std::make_unique<RuntimeState>()) {
    if (current) throw std::logic_error("an engine runtime already exists");
    RuntimeState& s = *state_;
    s.settings = std::move(settings);
    s.backend = std::move(backend);
    s.platform = s.settings.editor ? RuntimePlatform::LinuxEditor : RuntimePlatform::LinuxPlayer;
    if (s.settings.dataDirectory.empty() && s.settings.savePreferences) {
        s.settings.dataDirectory = DefaultDataDirectory();
        if (s.settings.dataDirectory.empty())
            Log::Warning(
                "No folder for the preferences: XDG_DATA_HOME and HOME are not set and the working "
                "folder is gone; they are not saved in this run");
    }

    // The placeholder scene (unnamed) is active until the first load; the persistent one never unloads.
    SceneData& placeholder = s.NewScene("", -1);
    placeholder.loaded = true;
    placeholder.live = true;
    s.loadedOrder.push_back(&placeholder);
    s.active = &placeholder;
    SceneData& persistent = s.NewScene("DontDestroyOnLoad", -1);
    persistent.loaded = true;
    persistent.live = true;
    persistent.persistent = true;
    s.persistent = &persistent;
    SceneData& templates = s.NewScene("", -1);
    s.templates = &templates;

    const bool toFile = s.settings.savePreferences && !s.settings.dataDirectory.empty();
    s.prefs = std::make_unique<PreferenceFile>(toFile ? s.settings.dataDirectory / "prefs.json"
                                                      : std::filesystem::path());
    current = this;
}

Runtime::~Runtime() {
    RuntimeState& s = *state_;
    for (auto& entry : s.modules) {
        RuntimeModule& module = *entry.second;
        Lifecycle::Guard([&] { module.OnShutdown(); });
    }
    const std::vector<SceneData*> loaded = s.loadedOrder;
    for (SceneData* scene : loaded) Detail::UnloadScene(s, *scene);
    Detail::UnloadScene(s, *s.persistent);
    for (auto& r : s.routines) r.handle.destroy();
    s.routines.clear();
    s.templates->roots.clear();
    // After the quit's own final save, what the teardown changed is tried once more without waiting again.
    if (s.started && s.prefs->IsDirty())
        s.prefs->Write(s.quitDelivered ? std::chrono::milliseconds(0) : FinalSaveLockPatience);
    s.modules.clear();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no engine runtime is running");
    return *current;
}

bool Runtime::Exists() {
    return current != nullptr;
}

Backend& Runtime::GetBackend() {
    return *state_->backend;
}
const RuntimeSettings& Runtime::Settings() const {
    return state_->settings;
}
bool Runtime::QuitRequested() const {
    return state_->quitRequested;
}

// Later calls do nothing. The seed and the preferences come before the initialisers, so these
// already draw from the seeded stream and see the stored values.
void Runtime::Start() {
    RuntimeState& s = *state_;
    if (s.started) return;
    s.started = true;
    if (s.settings.seed) Random::InitState(*s.settings.seed);
    s.prefs->Load();
    for (const auto& init : StartupInitializer::All()) Lifecycle::Guard(init);
    // The first scene is only queued here; RunFrame passes it to CompletePendingLoads once input
    // and time are up to date. With an empty build list the placeholder stays active.
    if (s.settings.buildList.Count() > 0) {
        Detail::PendingLoad load;
        load.target = &s.NewScene(s.settings.buildList.NameAt(0), 0);
        load.buildIndex = 0;
        load.readyAtFrame = 1;
        s.pendingLoads.push_back(load);
    }
}

void Runtime::RunFrame() {
    RuntimeState& s = *state_;
    if (!s.started) Start();

    // 1. Input and window events. Edges add up until a tick reads them: a press on a frame that runs no
    // tick (a display faster than the tick rate) acts in the next tick, never gets lost.
    BackendEvents events;
    InputState frame = s.polled;
    s.backend->PollInput(frame, events);
    for (int b = 0; b < InputState::ButtonCount; ++b) {
        frame.down[b] = frame.down[b] || s.polled.down[b];
        frame.up[b] = frame.up[b] || s.polled.up[b];
    }
    frame.tapKeyDown = frame.tapKeyDown || s.polled.tapKeyDown;
    frame.pauseKeyDown = frame.pauseKeyDown || s.polled.pauseKeyDown;
    s.polled = frame;
    if (events.quitRequested) s.quitRequested = true;

    // The window's pause notice: every report of going to the background or returning; while the game's
    // own pause holds, it is no news to behaviours. It comes at once, tick or not: a page being hidden
    // gets no more frames in which to save.
    if (events.pauseChanged) {
        s.backgrounded = events.paused;
        if (!s.pauseHeld) {
            NotifyPause(s, events.paused);
        } else if (events.paused && s.prefs->IsDirty()) {
            // No news to behaviours, but the background may be the program's end all the same.
            s.prefs->Write();
        }
    }

    // Whole ticks of the real time that has passed; a longer wait than one frame may catch up on is
    // dropped, so a stall neither snowballs nor plays the game fast.
    const double tick = s.settings.tickLength;
    const int maxTicks =
        std::max(1, static_cast<int>(s.settings.maximumDeltaTime / s.settings.tickLength + 0.5f));
    s.tickBudget += s.backend->NextFrameDelta();
    int ticks = 0;
    // A frame of a whole number of ticks (0.25 s of 1/60 s ticks) runs all of them, though the tick's
    // float value rounds up and their sum comes out a hair over the frame.
    const double almostTick = tick * (1.0 - 1e-5);
    while (s.tickBudget >= almostTick && ticks < maxTicks) {
        s.tickBudget -= tick;
        ++ticks;
    }
    if (ticks == maxTicks) s.tickBudget = std::min(s.tickBudget, tick);
    for (int i = 0; i < ticks && !s.quitDelivered; ++i) RunTick();

    // 6. Drawing: the latest tick.
    Lifecycle::Guard([&] { s.backend->Present(*this); });
}

void Runtime::AdvanceTicks(int count) {
    RuntimeState& s = *state_;
    if (!s.started) Start();
    for (int i = 0; i < count && !s.quitRequested; ++i) RunTick();
}

void Runtime::RunTick() {
    RuntimeState& s = *state_;
    ++s.frameCount;

    // The tick's input: what the backend reported, then any queued tap (down now, up in the next tick).
    s.input = s.polled;
    s.polled.ClearEdges();
    if (s.pointerIgnored) {
        s.input.down[0] = s.input.up[0] = s.input.held[0] = false;
        s.input.tapKeyDown = false;
    }
    if (s.queuedTapHeld) {
        s.input.up[0] = true;
        s.input.pointer = s.queuedTapAt;
        s.queuedTapHeld = false;
    } else if (!s.queuedTaps.empty() && !s.input.held[0]) {
        s.queuedTapAt = s.queuedTaps.front();
        s.queuedTaps.pop_front();
        s.input.down[0] = s.input.held[0] = true;
        s.input.pointer = s.queuedTapAt;
        s.queuedTapHeld = true;
    }

    // 2. Time.
    const float real = s.settings.tickLength;
    s.unscaledDeltaTime = real;
    s.unscaledTime += real;
    s.deltaTime = s.pauseHeld ? 0.0f : std::min(real, s.settings.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    if (s.deltaTime > 0.0f) ++s.gameTicks;

    // The game's own pause notice: every change of it, unless the window's background already holds.
    if (s.pauseHeld != s.pauseHeldNoticed) {
        s.pauseHeldNoticed = s.pauseHeld;
        if (!s.backgrounded) NotifyPause(s, s.pauseHeld);
    }

    // 3. A pending scene load.
    Detail::CompletePendingLoads(s);

    // 4. Physics.
    const float fixed = Detail::FixedStep;
    s.fixedAccumulator += s.deltaTime;
    int steps = 0;
    while (s.fixedAccumulator >= fixed && steps < Detail::MaxFixedStepsPerTick) {
        for (std::size_t i = 0; i < s.modules.size(); ++i) {
            RuntimeModule& m = *s.modules[i].second;
            Lifecycle::Guard([&] { m.FixedStep(fixed); });
        }
        s.fixedAccumulator -= fixed;
        ++steps;
    }
    if (steps == Detail::MaxFixedStepsPerTick) s.fixedAccumulator = 0.0;

    // 5. Modules, Start, Update, routines, modules again, LateUpdate. Each pass walks a snapshot (a reused
    // buffer): behaviours added during the walk wait for the next frame, those disabled during it are
    // skipped.
    for (std::size_t i = 0; i < s.modules.size(); ++i) {
        RuntimeModule& m = *s.modules[i].second;
        Lifecycle::Guard([&] { m.BeforeUpdate(); });
    }
    // Each pass walks only the behaviours that may need it; a behaviour leaves a pass's list once it has
    // started (start pass) or once its class turned out to have no such hook (the other two).
    s.RefreshPassLists();
    s.frameList = s.startPass;
    for (Behaviour* b : s.frameList) {
        if (!Lifecycle::IsStarted(*b) && Lifecycle::IsEnableDelivered(*b)) {
            Lifecycle::RunStart(*b);
            s.passListsStale = true;
        }
    }
    s.RefreshPassLists();
    s.frameList = s.updatePass;
    for (Behaviour* b : s.frameList) {
        if (Lifecycle::IsStarted(*b) && Lifecycle::IsEnableDelivered(*b)) {
            Lifecycle::RunUpdate(*b);
            if (Lifecycle::LacksUpdate(*b)) s.passListsStale = true;
        }
    }
    Detail::Lifecycle::RunRoutines();
    for (std::size_t i = 0; i < s.modules.size(); ++i) {
        RuntimeModule& m = *s.modules[i].second;
        Lifecycle::Guard([&] { m.AfterUpdate(); });
    }
    s.RefreshPassLists();
    s.frameList = s.lateUpdatePass;
    for (Behaviour* b : s.frameList) {
        if (Lifecycle::IsStarted(*b) && Lifecycle::IsEnableDelivered(*b)) {
            Lifecycle::RunLateUpdate(*b);
            if (Lifecycle::LacksLateUpdate(*b)) s.passListsStale = true;
        }
    }
    for (std::size_t i = 0; i < s.modules.size(); ++i) {
        RuntimeModule& m = *s.modules[i].second;
        Lifecycle::Guard([&] { m.AfterLateUpdate(); });
    }

    // 7. End of the tick.
    Detail::ProcessDestructions(s);
    if (s.prefs->IsDirty()) {
        if (s.prefsChangedAt < 0) s.prefsChangedAt = s.unscaledTime;
        if (s.unscaledTime - s.prefsChangedAt >= PrefsAutoSaveDelay) {
            s.prefs->Write();
            s.prefsChangedAt = -1.0;
        }
    } else {
        s.prefsChangedAt = -1.0;
    }
}

// Conditions are tested between frames, so a quit or signal lets the current frame finish. A limit
// of 0 runs no frame but still delivers the quit notice.
long Runtime::Run(std::optional<long> maxFrames) {
    long frames = 0;
    while (!state_->quitRequested && QuitSignals::Received() == 0 && (!maxFrames || frames < *maxFrames)) {
        RunFrame();
        ++frames;
    }
    Quit();
    return frames;
}

void Runtime::Quit() {
    RuntimeState& s = *state_;
    s.quitRequested = true;
    if (s.quitDelivered) return;
    s.quitDelivered = true;
    const std::vector<Behaviour*> list = s.UpdateList();
    for (Behaviour* b : list) Lifecycle::RunQuit(*b);
    if (s.prefs->IsDirty()) s.prefs->Write(FinalSaveLockPatience);
}

// Matches the exact registered type, not a base class; null when there is none.
RuntimeModule* Runtime::FindModule(std::type_index type) {
    for (auto& [t, m] : state_->modules) {
        if (t == type) return m.get();
    }
    return nullptr;
}

// Modules are called in the order they were added. Duplicates are not checked: FindModule would
// return the first, while both would be run. The returned reference survives later additions
// because each module has its own allocation.
RuntimeModule& Runtime::AddModule(std::type_index type, std::unique_ptr<RuntimeModule> module) {
    state_->modules.emplace_back(type, std::move(module));
    return *state_->modules.back().second;
}

}  // namespace Engine
