/*
 * Wraps a box's edge lengths in a shape description for Collider, at construction and on resize.
 */
#include "platform/engine/physics/BoxCollider.h"

namespace Engine {

namespace {
ColliderShape BoxShape(const Vector3& size) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}
}  // namespace

// The braced values bind by position, so their order must match Collider's parameter.
BoxCollider::BoxCollider(const Settings& settings)
    : Collider(BoxShape(settings.size),
               {settings.center, settings.isTrigger, settings.friction, settings.bounciness}) {}

void BoxCollider::SetSize(const Vector3& size) {
    SetShape(BoxShape(size));
}

}  // namespace Engine
