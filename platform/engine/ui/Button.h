#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/InspectorEvent.h"

namespace Engine {

class EventSystem;

/// A control that raises `OnClick` when it is clicked.
///
/// A button is hit through the UI elements that take clicks on its object or below it (usually an
/// Image on the same object): the EventSystem finds the topmost element under the pointer and hands
/// the press to the nearest active, enabled Button on that element's object or above it. A click is a
/// primary-pointer press that goes down over the button and comes up over the same button; it is
/// delivered at the start of the frame in which the pointer comes up (before `Update`), and only if the
/// button is then still active, enabled and interactable. A button that is not interactable still takes
/// the press (nothing below it gets it) but raises nothing.
class Button final : public Component {
public:
    /// Inspector event raised by a click; listeners are wired by the scene.
    using ButtonClickedEvent = InspectorEvent<>;

    explicit Button(bool interactable = true) : interactable_(interactable) {}
    /// A copy keeps the interactable flag and the wired listeners (pointed at copied targets).
    Button(const Button& other)
        : Component(other), OnClick(other.OnClick), interactable_(other.interactable_) {}
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    /// Raised once per click.
    ButtonClickedEvent OnClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    /// True while a press that went down on this button is held and the pointer is over it; what a
    /// renderer shows as the pressed look. Updated at the start of each frame.
    bool IsPressed() const { return pressed_; }

protected:
    void OnDisable() override { pressed_ = false; }

private:
    friend class EventSystem;
    bool interactable_;
    bool pressed_ = false;
};

}  // namespace Engine
