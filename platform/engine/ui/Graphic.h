#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace Engine {

class RectTransform;

/// Base of the visible UI elements (Image, Text): a colour, and whether the element takes clicks.
///
/// An element takes clicks (is hit by the EventSystem and counts for `IsPointerOverUi`) when it is a
/// raycast target, enabled, on an object active in the hierarchy that has a RectTransform, below an
/// active, enabled Canvas. The hit rectangle is the RectTransform's `ScreenRect()`.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool raycastTarget) { raycastTarget_ = raycastTarget; }

    /// The layout rectangle on the same object; null when it has none (then the element is not drawn or hit).
    RectTransform* GetRectTransform() const;
    /// Whether this element takes clicks now (see the class comment; the canvas is not checked here).
    bool TakesClicks() const;

protected:
    Graphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}
    Graphic(const Graphic&) = default;

private:
    Color color_;
    bool raycastTarget_;
};

}  // namespace Engine
