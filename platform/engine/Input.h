#pragma once

#include "platform/engine/Vector2.h"

namespace Engine {

/// Pointer input read at the start of each frame. Button 0 is the primary pointer: the left mouse button
/// or the first touch. Positions are pixels with the origin at the bottom left of the screen.
///
/// The window's tap keys (Space, Return, Up, a gamepad's A) press button 0 as a tap would, and presses
/// never reach game code while a UI layer covers the screen (an advert, a menu): see EventSystem.
class Input {
public:
    /// True only in the frame in which the button went down (or the first touch began).
    static bool GetMouseButtonDown(int button);
    /// True in every frame in which the button is held.
    static bool GetMouseButton(int button);
    /// True only in the frame in which the button went up.
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    /// Size of the screen in pixels.
    static Vector2 ScreenSize();
    /// Screen units per millimetre of the display: how large a layout size is in the player's hand
    /// (a tap target of 9 mm is `9 * UnitsPerMillimetre()` units).
    static float UnitsPerMillimetre();
    /// Whether the device's primary input is a touch screen (a phone, a tablet), so that words on
    /// screen speak of taps and not of keys. Answered by the platform: in a page by the browser (its
    /// primary pointer is coarse), on the desktop true only when a touch screen is attached, headless
    /// as the test sets it (false by default).
    static bool PrimaryInputIsTouch();
    /// True only in the frame in which the pause key (Esc, a gamepad's Start) went down.
    static bool GetPauseKeyDown();
    /// Queues a tap of button 0 at `position` made by code (a replay): it goes down in the next tick
    /// that has the button free and up in the tick after, whatever the backend reports.
    static void QueueTap(Vector2 position);
    /// While true, the backend's presses of button 0 and its tap keys are dropped (a replay plays, and
    /// the player's own taps must not change its game); the pause key still reaches the game.
    static void SetPointerIgnored(bool ignored);
};

}  // namespace Engine
