#pragma once

#include <filesystem>

#include "platform/engine/RuntimePlatform.h"

namespace Engine {

/// Facts about the running program, and its quit request.
class Application {
public:
    static RuntimePlatform Platform();
    /// True when started in editor mode (`--editor`).
    static bool IsEditor();
    /// Ends the program after the current frame: behaviours get `OnApplicationQuit`, preferences are saved.
    static void Quit();
    static bool IsQuitting();
    /// Where preference storage and other per-user files live.
    static const std::filesystem::path& PersistentDataPath();
    static const char* Version();
};

}  // namespace Engine
