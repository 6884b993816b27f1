#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <typeindex>

#include "platform/engine/Backend.h"
#include "platform/engine/BuildList.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/RuntimePlatform.h"

namespace Engine {

namespace Detail {
struct RuntimeState;
struct RuntimeAccess;
}  // namespace Detail

struct RuntimeSettings {
    /// The scenes; build index 0 loads on start.
    BuildList buildList;
    /// Where preference storage lives. Empty: `$XDG_DATA_HOME/<name>` (or `~/.local/share/<name>`),
    /// named by `Application::Name()`.
    std::filesystem::path dataDirectory;
    /// False: preference storage starts empty and lives in memory only, for a run that is not the
    /// player's own (the bot playing), which must neither read nor change the player's.
    bool savePreferences = true;
    /// The resources folder. Empty: found from the executable's folder, the first that exists of
    /// `resources` in it, `resources` beside it (a build's copy one level up) and the installed
    /// `share/<name>` beside it; none of them: "resources" in the working folder.
    std::filesystem::path resourceDirectory;
    /// Run as the editor (the Linux editor platform).
    bool editor = false;
    /// Seed of the shared random generator; none: seeded from the clock.
    std::optional<std::uint32_t> seed;
    /// Longest scaled step of one tick, and the most real time one drawn frame catches up on; a longer
    /// wait (the page hidden, a stall) is dropped, not played fast (unit: s).
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Length of one tick: the game advances in whole ticks of this much real time, whatever the
    /// display's rate (unit: s).
    float tickLength = 1.0f / 60.0f;
};

/// The engine: owns the scenes, the frame loop, the clock, input, preference storage and the modules.
/// Exactly one exists at a time; the static facades (SceneManager, Time, Input, PlayerPrefs, ...) reach it.
///
/// The game advances in ticks of `tickLength` real seconds; a drawn frame (`RunFrame`) runs as many
/// whole ticks as the real time since the previous one holds, then draws the latest. So the same
/// input at the same ticks makes the same game at any display rate, and input is stamped with the
/// tick it acts in. `Time::FrameCount` counts ticks.
///
/// A drawn frame: 1. input and window events (edges wait for the next tick); then for each tick:
/// 2. time; 3. a pending scene load; 4. physics in fixed steps of scaled time; 5. module
/// `BeforeUpdate`, `Start`, `Update`, routines, module `AfterUpdate` (animations), `LateUpdate`;
/// 7. pending destructions (children before their parent), then preference auto-save; after the
/// ticks, 6. drawing.
class Runtime {
public:
    Runtime(RuntimeSettings settings, std::unique_ptr<Backend> backend);
    /// Tears every scene down (`OnDisable`, `OnDestroy`) and writes preference storage.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The running engine; throws std::logic_error when there is none.
    static Runtime& Current();
    static bool Exists();

    /// Loads preferences, runs the start-up initialisers, and requests build index 0.
    void Start();
    /// Runs one drawn frame: polls input, runs the ticks that the backend's time since the previous
    /// frame holds (none, one or several), then draws.
    void RunFrame();
    /// Runs `count` ticks at once with no new input and no drawing (a replay skipping to its end). Not
    /// from inside a tick.
    void AdvanceTicks(int count);
    /// Runs frames until quit is requested (or `maxFrames` frames have run, or one of `QuitSignals` has
    /// come, which count as a quit); then delivers `OnApplicationQuit` and saves. Returns the number of
    /// frames run.
    long Run(std::optional<long> maxFrames = std::nullopt);
    /// Delivers the quit notice and writes preferences now (what closing the window does). Idempotent.
    void Quit();
    bool QuitRequested() const;

    Backend& GetBackend();
    const RuntimeSettings& Settings() const;

    /// The module of type T, created on first use.
    template <class T>
    T& GetModule() {
        if (RuntimeModule* m = FindModule(typeid(T))) return static_cast<T&>(*m);
        return static_cast<T&>(AddModule(typeid(T), std::make_unique<T>()));
    }
    template <class T>
    T* FindModule() {
        return static_cast<T*>(FindModule(typeid(T)));
    }

private:
    friend struct Detail::RuntimeAccess;

    void RunTick();
    RuntimeModule* FindModule(std::type_index type);
    RuntimeModule& AddModule(std::type_index type, std::unique_ptr<RuntimeModule> module);

    std::unique_ptr<Detail::RuntimeState> state_;
};

}  // namespace Engine
