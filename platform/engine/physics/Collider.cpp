#include "platform/engine/physics/Collider.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Engine {

Collider::Collider(ColliderShape shape, const Common& common)
    : shape_(std::move(shape)),
      center_(common.center),
      isTrigger_(common.isTrigger),
      friction_(common.friction),
      bounciness_(common.bounciness) {}

Collider::Collider(const Collider& other)
    : Component(other),
      shape_(other.shape_),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
    if (record_) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Bullet().RemoveCollider(*this);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Bullet().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!record_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Bullet().RemoveCollider(*this);
}

// Settings that shape the simulation object: leave the world and come back with the new values.
void Collider::Refresh() {
    if (!record_) return;
    Detail::BulletWorld& world = PhysicsWorld::Get().Bullet();
    world.RemoveCollider(*this);
    world.AddCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    Refresh();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    Refresh();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    Refresh();
}

void Collider::SetShape(ColliderShape shape) {
    shape_ = std::move(shape);
    Refresh();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return record_ && record_->body ? record_->body->rigidbody : nullptr;
}

}  // namespace Engine
