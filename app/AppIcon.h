#pragma once

#include <string>

#include "platform/sdl/FrameImage.h"

/// The game's icon: a burger on a sky-blue tile, drawn from a few rounded shapes. The same shapes give
/// the window's icon, the theme's PNG sizes and its SVG, so every size shows the same picture.
class AppIcon {
public:
    /// The icon at `size` x `size` pixels, RGBA, edges smoothed (4 x 4 samples a pixel); transparent
    /// around the tile.
    static Engine::FrameImage Paint(int size);
    /// The icon as an SVG document (a 256-unit square).
    static std::string Svg();
};
