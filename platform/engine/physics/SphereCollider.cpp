/*
 * Describes a sphere to the Collider base, which keeps the shape; the constructor and SetRadius()
 * build it through the same helper.
 */
#include "platform/engine/physics/SphereCollider.h"

namespace Engine {

namespace {
ColliderShape SphereShape(float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}
}  // namespace

SphereCollider::SphereCollider(const Settings& settings)
    : Collider(SphereShape(settings.radius),
               {settings.center, settings.isTrigger, settings.friction, settings.bounciness}) {}

void SphereCollider::SetRadius(float radius) {
    // Replaces the whole shape description, not just its radius.
    SetShape(SphereShape(radius));
}

}  // namespace Engine
