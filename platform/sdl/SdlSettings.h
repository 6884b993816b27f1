#pragma once

#include <filesystem>
#include <string>

#include "platform/sdl/FrameImage.h"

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
    /// Wait for the display's refresh on each swap. Where the swap does not wait (a virtual display, some
    /// drivers), frames are paced to the display's refresh rate instead (60 Hz when it is unknown), so
    /// the game never spins. Off: frames follow one another as fast as they are drawn.
    bool vsync = true;
    /// Ask for 4x multisampled edges; a driver that refuses gets a window without, and so does a software
    /// rasteriser (Mesa's llvmpipe), where every sample costs the processor.
    bool multisample = true;
    /// Multisample on a software rasteriser as well, at about four times its drawing's cost: for pictures
    /// of the game as a graphics card draws it, or a player who prefers smooth edges to frames.
    bool multisampleInSoftware = false;
    /// The window's icon (empty: the desktop's default).
    FrameImage icon;
    /// A TrueType font file for every text the game shows; a relative path is taken from the working
    /// folder (a game passes `Resources::Directory() / ...` for one of its own). Empty: DejaVu Sans as
    /// the system has it (in the browser, the copy packed with the page). One that does not load is
    /// reported in the log and the default is used instead.
    std::filesystem::path font;
    /// The window's title; empty: the application's display name (`Application::DisplayName()`).
    std::string title;
    /// Height of the screen in screen units (what `Input::ScreenSize` and pointer positions use, and what
    /// UI layout resolves against), whatever the window's size and pixel density: UI laid out for a
    /// 540 x 960 screen keeps its proportions in a bigger window or on a denser display. 0: screen units
    /// are drawable pixels.
    float referenceHeight = 960.0f;
    /// When above 0, every frame lasts this many seconds of game time whatever the wall clock says, as in
    /// headless mode: drawn runs that must repeat exactly (tests, screenshots) stay the same on a busy
    /// machine (unit: s).
    float fixedFrameTime = 0.0f;
};

}  // namespace Engine
