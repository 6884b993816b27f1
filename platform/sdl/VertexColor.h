#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace Engine {

/// Colour as four bytes, the way vertex attributes carry it.
inline std::array<std::uint8_t, 4> VertexColor(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace Engine
