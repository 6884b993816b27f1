/*
 * Answers input queries from the current runtime's state and keeps none of its own. QueueTap and
 * SetPointerIgnored go the other way: they only record a request in that state.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {
const InputState& State() {
    return Detail::CurrentState().input;
}
// Guards the array index and must come first in each test: button -1 or ButtonCount answers false
// without reading the array.
bool Valid(int button) {
    return button >= 0 && button < InputState::ButtonCount;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return Valid(button) && State().down[button];
}
bool Input::GetMouseButton(int button) {
    return Valid(button) && State().held[button];
}
bool Input::GetMouseButtonUp(int button) {
    return Valid(button) && State().up[button];
}
Vector2 Input::MousePosition() {
    return State().pointer;
}
Vector2 Input::ScreenSize() {
    return State().screenSize;
}
float Input::UnitsPerMillimetre() {
    return State().unitsPerMillimetre;
}
bool Input::PrimaryInputIsTouch() {
    return State().primaryInputIsTouch;
}
bool Input::GetPauseKeyDown() {
    return State().pauseKeyDown;
}
void Input::QueueTap(Vector2 position) {
    // Taps append, so several queued in one frame are kept in order.
    Detail::CurrentState().queuedTaps.push_back(position);
}
void Input::SetPointerIgnored(bool ignored) {
    Detail::CurrentState().pointerIgnored = ignored;
}

}  // namespace Engine
