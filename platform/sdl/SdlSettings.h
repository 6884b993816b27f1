#pragma once

#include <string>

namespace Engine {

/// How the window backend opens its window.
struct SdlSettings {
    /// Window size in screen points; high-DPI screens give more pixels (unit: pt).
    int width = 540;
    int height = 960;
    /// Start in desktop fullscreen (F11 toggles while running).
    bool fullscreen = false;
    /// Open no audio device: every sound is dropped.
    bool mute = false;
    /// Wait for the display's refresh on each swap.
    bool vsync = true;
    std::string title = "Tall Order";
};

}  // namespace Engine
