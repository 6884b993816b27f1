/*
 * Packs a radius and a full height into a ColliderShape for the base class, which checks and
 * stores it; each setter resubmits the whole shape, reading the dimension it leaves alone from the
 * current one.
 */
#include "platform/engine/physics/CapsuleCollider.h"

namespace Engine {

namespace {
ColliderShape CapsuleShape(float radius, float height) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}
}  // namespace

CapsuleCollider::CapsuleCollider(const Settings& settings)
    : Collider(CapsuleShape(settings.radius, settings.height),
               {settings.center, settings.isTrigger, settings.friction, settings.bounciness}) {}

void CapsuleCollider::SetRadius(float radius) {
    SetShape(CapsuleShape(radius, Height()));
}
void CapsuleCollider::SetHeight(float height) {
    SetShape(CapsuleShape(Radius(), height));
}

}  // namespace Engine
