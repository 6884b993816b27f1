#pragma once

#include <array>

#include "platform/engine/Vector2.h"

namespace Engine {

/// What a backend reports of the pointer and the keys at the start of a frame. Backends set `down`/`up`
/// for edges seen since the previous frame and `held` for the state now.
struct InputState {
    static constexpr float MillimetresPerInch = 25.4f;
    /// What a desktop display is taken to have when it reports nothing sensible.
    static constexpr float NominalPixelsPerInch = 96.0f;
    static constexpr int ButtonCount = 3;
    std::array<bool, ButtonCount> down{};
    std::array<bool, ButtonCount> held{};
    std::array<bool, ButtonCount> up{};
    Vector2 pointer;
    Vector2 screenSize{540, 960};
    /// Screen units per millimetre of the display the screen is shown on; where the platform cannot
    /// tell, a nominal 96 pixels per inch.
    float unitsPerMillimetre = NominalPixelsPerInch / MillimetresPerInch;
    /// A key or gamepad button that stands for a tap went down since the previous frame (the UI input
    /// layer turns it into a press of button 0 for the game; see EventSystem).
    bool tapKeyDown = false;
    /// The pause key or gamepad button went down since the previous frame.
    bool pauseKeyDown = false;
    /// Set by the UI input layer in a frame whose press of button 0 came from a key, not the pointer.
    bool pressFromKey = false;
    /// The device's primary input is a touch screen (a phone, a tablet), as the platform tells it.
    bool primaryInputIsTouch = false;

    void ClearEdges() {
        down.fill(false);
        up.fill(false);
        tapKeyDown = false;
        pauseKeyDown = false;
        pressFromKey = false;
    }
};

}  // namespace Engine
