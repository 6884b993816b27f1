#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"

namespace Engine {

/// A captured frame: 8-bit RGBA pixels, rows stored top row first (as image files keep them).
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) in screen coordinates (pixels, origin bottom left); outside: transparent black.
    Color Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

}  // namespace Engine
