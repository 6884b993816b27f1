#pragma once

struct SDL_Window;

namespace Engine {

/// How large a window's pixels are in the player's hand: drawable pixels per inch of the display the
/// window is on. The one place where the desktop and a page differ: on the desktop the display reports
/// its own density (a report that is missing or implausible counts as 96 pixels per inch to the window
/// point); a page measures in CSS pixels, and a phone's CSS pixel is about 1/160 inch whatever its
/// screen, so the canvas's CSS size against its drawing buffer (or the device pixel ratio) tells it.
class DisplayDensity {
public:
    /// Densities a display can have (unit: pixels per inch); a report outside is nonsense.
    static constexpr float Lowest = 40.0f;
    static constexpr float Highest = 1200.0f;
    /// CSS pixels per inch of a page on a phone.
    static constexpr float CssPixelsPerInch = 160.0f;

    /// `reported` when a display can have it, else `fallback` (unit: pixels per inch).
    static float Plausible(float reported, float fallback);
    /// Screen units per millimetre, from drawable pixels per inch and drawable pixels per screen unit.
    static float UnitsPerMillimetre(float drawablePixelsPerInch, float pixelsPerUnit);
    /// Drawable pixels per inch of `window`, asked of the platform now.
    static float DrawablePixelsPerInch(SDL_Window* window);
};

}  // namespace Engine
