/*
 * Builds a cylinder's shape from radius and height, without checking the range of either.
 */
#include "platform/engine/physics/CylinderCollider.h"

namespace Engine {

namespace {
ColliderShape CylinderShape(float radius, float height) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.radius = radius;
    s.height = height;
    return s;
}
}  // namespace

CylinderCollider::CylinderCollider(const Settings& settings)
    : Collider(CylinderShape(settings.radius, settings.height),
               {settings.center, settings.isTrigger, settings.friction, settings.bounciness}) {}

// The shape is replaced whole, so the height is read back first: 0.5 by 1 becomes 2 by 1 after
// SetRadius(2).
void CylinderCollider::SetRadius(float radius) {
    SetShape(CylinderShape(radius, Height()));
}
void CylinderCollider::SetHeight(float height) {
    SetShape(CylinderShape(Radius(), height));
}

}  // namespace Engine
