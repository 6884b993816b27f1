#pragma once

namespace Engine {

/// Where a desktop window opens: inside the display's usable area (the screen without its panels and
/// docks), its frame included, never larger than asked and in the proportions asked for, centred. A
/// portrait game asked for at 540 x 960 on a 1366 x 768 screen opens smaller, whole, instead of with its
/// top and bottom off the screen. Pure arithmetic, in screen points; any thread.
class WindowPlacement {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    /// What the window manager puts around the window: title bar and borders (unit: pt).
    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    WindowPlacement() = delete;

    /// The window's own area (without its frame) for a window asked for at `width` x `height`.
    static Rect Fit(int width, int height, const Rect& usable, const Frame& frame);
    static Rect Fit(int width, int height, const Rect& usable) { return Fit(width, height, usable, Frame()); }
};

}  // namespace Engine
