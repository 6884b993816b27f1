/*
 * Finds how many drawable pixels make an inch of the window's display and converts that to screen
 * units per millimetre. Each platform branch passes what it measured through Plausible, so a bad
 * report falls back to a fixed density.
 */
#include "platform/sdl/DisplayDensity.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/InputState.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace Engine {

float DisplayDensity::Plausible(float reported, float fallback) {
    return std::isfinite(reported) && reported >= Lowest && reported <= Highest ? reported : fallback;
}

float DisplayDensity::UnitsPerMillimetre(float drawablePixelsPerInch, float pixelsPerUnit) {
    // For example, 254 pixels per inch is 10 per millimetre; at 2 pixels to a unit that gives 5
    // units.
    return drawablePixelsPerInch / InputState::MillimetresPerInch / std::max(pixelsPerUnit, 1e-6f);
}

float DisplayDensity::DrawablePixelsPerInch(SDL_Window* window) {
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
#if defined(__EMSCRIPTEN__)
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth > 0.0 && drawableWidth > 0) {
        // A canvas 360 CSS pixels wide with a 1080 pixel buffer gives 160 * 1080 / 360 = 480.
        return Plausible(static_cast<float>(CssPixelsPerInch * drawableWidth / cssWidth), CssPixelsPerInch);
    }
    // No canvas to measure: its buffer is drawn at the device's own resolution.
    return Plausible(static_cast<float>(CssPixelsPerInch * emscripten_get_device_pixel_ratio()),
                     CssPixelsPerInch);
#else
    // The display reports per window point; a high-density window has more drawable pixels to a point.
    const float pixelsPerPoint =
        width > 0 && drawableWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(width) : 1.0f;
    float diagonal = 0.0f, horizontal = 0.0f, vertical = 0.0f;
    // SDL returns a negative index on failure; the first display is asked instead.
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    float reported = 0.0f;
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0)
        reported = Plausible(vertical, Plausible(diagonal, 0.0f));
    // A failed query leaves 0, which is below Lowest and so selects the nominal density. The point
    // ratio is applied after the check, so a display reporting 110 at 2 pixels per point gives
    // 220.
    return Plausible(reported, InputState::NominalPixelsPerInch) * pixelsPerPoint;
#endif
}

}  // namespace Engine
