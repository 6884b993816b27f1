#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/ApplicationIdentity.h"
#include "platform/engine/RuntimePlatform.h"

namespace Engine {

/// Facts about the running program, and its quit request.
class Application {
public:
    /// Names the program: call it first thing in `main`, before a backend or the engine is created (the
    /// window's title, the preference folder and error lines come from it). Fields left empty take
    /// their defaults (see `ApplicationIdentity`). Throws std::invalid_argument for a name that is not
    /// one path component. Main thread.
    static void SetIdentity(ApplicationIdentity identity);
    /// The program's name (see `ApplicationIdentity::name`); valid until the next `SetIdentity`.
    static const std::string& Name();
    /// The name players read (see `ApplicationIdentity::displayName`).
    static const std::string& DisplayName();
    static RuntimePlatform Platform();
    /// True when started in editor mode (`--editor`).
    static bool IsEditor();
    /// Ends the program after the current frame: behaviours get `OnApplicationQuit`, preferences are saved.
    static void Quit();
    static bool IsQuitting();
    /// Pauses the game (true) or lets it go on (false), as a pause menu does. While paused the game
    /// clock stands still (scaled time, physics, scaled waits) whatever `Time::TimeScale` says, so a
    /// time scale set meanwhile (an advert closing sets it back to 1) is kept and counts from the resume.
    /// Behaviours hear `OnApplicationPause(true)` at the start of the next frame and `false` at the start
    /// of the frame after the resume; while the window is in the background they heard `true` already,
    /// and while the game is paused the window's going and coming back is no news to them.
    /// Unscaled time and the timers on it run on. Main thread.
    static void SetPaused(bool paused);
    /// Whether the game is paused by `SetPaused` (not whether the window is in the background).
    static bool IsPaused();
    /// Where preference storage and other per-user files live.
    static const std::filesystem::path& PersistentDataPath();
    /// The program's version as the game gave it ("0.0.0" when it gave none).
    static const std::string& Version();
};

}  // namespace Engine
