#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// A corner of the UI as the GPU draws it, in pixels.
struct UiVertex {
    float x, y, u, v;
    std::array<std::uint8_t, 4> color;
    float scale, offset;  // coverage = distance field * scale + offset; scale 0 for a plain fill
    bool operator==(const UiVertex&) const = default;
};

}  // namespace Engine
