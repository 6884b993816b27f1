#pragma once

#include <array>

#include "platform/engine/Vector2.h"

namespace Engine {

/// What a backend reports of the pointer at the start of a frame. Backends set `down`/`up` for edges
/// seen since the previous frame and `held` for the state now.
struct InputState {
    static constexpr int ButtonCount = 3;
    std::array<bool, ButtonCount> down{};
    std::array<bool, ButtonCount> held{};
    std::array<bool, ButtonCount> up{};
    Vector2 pointer;
    Vector2 screenSize{540, 960};

    void ClearEdges() {
        down.fill(false);
        up.fill(false);
    }
};

}  // namespace Engine
