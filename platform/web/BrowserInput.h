#pragma once

/// What the browser tells of the player's device, for the window backend in a page.
namespace Engine::Web {

/// Whether the page's primary pointer is a finger: the browser's `(pointer: coarse)` media query, which
/// a phone or a tablet matches and a desktop with a mouse does not (a laptop with a touch screen and a
/// mouse has a fine primary pointer). Asked of the browser at each call; main thread.
bool PrimaryInputIsTouch();

}  // namespace Engine::Web
