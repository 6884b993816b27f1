/*
 * Supplies the setter functions behind the built-in animated properties. Each template takes a
 * pointer to a member, so one body serves several axes or channels while every instantiation is a
 * separate plain function. That function's address is the property's identity, since
 * AnimatedProperty compares `apply` and ignores the name. A clip later calls it with the target
 * object and the curve's value.
 */
#include "platform/engine/animation/AnimatedProperties.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

namespace {

template <float Vector3::*Axis>
void SetPosition(GameObject& o, float value) {
    Transform& t = o.GetTransform();
    Vector3 p = t.LocalPosition();
    // An unchanged value is not written, which spares the version bump and the observer calls that
    // SetLocalPosition makes.
    if (p.*Axis == value) return;
    p.*Axis = value;
    t.SetLocalPosition(p);
}

template <float Vector3::*Axis>
void SetScale(GameObject& o, float value) {
    Transform& t = o.GetTransform();
    Vector3 s = t.LocalScale();
    if (s.*Axis == value) return;
    s.*Axis = value;
    t.SetLocalScale(s);
}

// Reads the whole position and replaces one axis, so separate curves can drive x and y without
// disturbing each other.
template <float Vector2::*Axis>
void SetAnchored(GameObject& o, float value) {
    if (auto* r = o.GetComponent<RectTransform>()) {
        Vector2 p = r->AnchoredPosition();
        p.*Axis = value;
        r->SetAnchoredPosition(p);
    }
}

// Writes one channel and keeps the other three, so a fade through alpha leaves the tint alone.
template <float Color::*Channel>
void SetColor(GameObject& o, float value) {
    if (auto* r = o.GetComponent<MeshRenderer>()) {
        Color c = r->GetColor();
        c.*Channel = value;
        r->SetColor(c);
    }
    // GetComponent isn't enough here: an object's graphics may be of different derived types, and
    // each one found gets the value.
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        if (auto* g = dynamic_cast<Graphic*>(&o.ComponentAt(i))) {
            Color c = g->GetColor();
            c.*Channel = value;
            g->SetColor(c);
        }
    }
}

}  // namespace

AnimatedProperty AnimatedProperties::LocalPositionX() {
    return {"localPosition.x", &SetPosition<&Vector3::x>};
}
AnimatedProperty AnimatedProperties::LocalPositionY() {
    return {"localPosition.y", &SetPosition<&Vector3::y>};
}
AnimatedProperty AnimatedProperties::LocalPositionZ() {
    return {"localPosition.z", &SetPosition<&Vector3::z>};
}
AnimatedProperty AnimatedProperties::LocalScaleX() {
    return {"localScale.x", &SetScale<&Vector3::x>};
}
AnimatedProperty AnimatedProperties::LocalScaleY() {
    return {"localScale.y", &SetScale<&Vector3::y>};
}
AnimatedProperty AnimatedProperties::LocalScaleZ() {
    return {"localScale.z", &SetScale<&Vector3::z>};
}
AnimatedProperty AnimatedProperties::AnchoredPositionX() {
    return {"anchoredPosition.x", &SetAnchored<&Vector2::x>};
}
AnimatedProperty AnimatedProperties::AnchoredPositionY() {
    return {"anchoredPosition.y", &SetAnchored<&Vector2::y>};
}
AnimatedProperty AnimatedProperties::ColorR() {
    return {"color.r", &SetColor<&Color::r>};
}
AnimatedProperty AnimatedProperties::ColorG() {
    return {"color.g", &SetColor<&Color::g>};
}
AnimatedProperty AnimatedProperties::ColorB() {
    return {"color.b", &SetColor<&Color::b>};
}
AnimatedProperty AnimatedProperties::ColorA() {
    return {"color.a", &SetColor<&Color::a>};
}

}  // namespace Engine
