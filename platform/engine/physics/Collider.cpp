/*
 * Validates and stores a collider's settings, and moves the collider in and out of the Bullet
 * world as it is enabled, disabled, changed or destroyed. Non-null `record_` means it is in the
 * world, and the exit paths and `Refresh` test it first. Setters validate, store, then call
 * `Refresh`, so a rejected value leaves both settings and world untouched.
 */
#include "platform/engine/physics/Collider.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Engine {

namespace {
// A shape of NaN or infinite bounds spoils the broadphase for every other collider, and a surface of
// such numbers the contacts of every body it touches.
ColliderShape RequireFinite(ColliderShape s) {
    bool finite = s.size.IsFinite() && std::isfinite(s.radius) && std::isfinite(s.height);
    for (const Vector3& p : s.points) finite = finite && p.IsFinite();
    if (!finite) throw std::invalid_argument("a collider's shape must be finite");
    return s;
}
const Vector3& RequireFinite(const Vector3& center) {
    if (!center.IsFinite()) throw std::invalid_argument("a collider's centre must be finite");
    return center;
}
float RequireFinite(float value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("a collider's ") + what + " must be finite");
    return value;
}
}  // namespace

Collider::Collider(ColliderShape shape, const Common& common)
    : shape_(RequireFinite(std::move(shape))),
      center_(RequireFinite(common.center)),
      isTrigger_(common.isTrigger),
      friction_(RequireFinite(common.friction, "friction")),
      bounciness_(RequireFinite(common.bounciness, "bounciness")) {}

// `record_` is not copied and starts null; otherwise destroying the copy would ask the world to
// remove a collider that was never added.
Collider::Collider(const Collider& other)
    : Component(other),
      shape_(other.shape_),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
    if (record_) {
        // `Find` can return null, and then there is no world left to leave.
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
    // Outside the world the stored value simply waits for the next `OnEnable`.
    if (!record_) return;
    Detail::BulletWorld& world = PhysicsWorld::Get().Bullet();
    // The setter has already stored its value, so the getters return the new settings even during
    // this removal.
    world.RemoveCollider(*this);
    world.AddCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged flag returns early, which keeps existing contacts from beginning again.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetCenter(const Vector3& center) {
    RequireFinite(center);
    if (center == center_) return;
    center_ = center;
    Refresh();
}

// There is no equality check here, so setting 0.6 over 0.6 still takes the collider out and back
// in.
void Collider::SetFriction(float friction) {
    RequireFinite(friction, "friction");
    friction_ = friction;
    Refresh();
}

void Collider::SetBounciness(float bounciness) {
    RequireFinite(bounciness, "bounciness");
    bounciness_ = bounciness;
    Refresh();
}

void Collider::SetShape(ColliderShape shape) {
    // A throw comes before the assignment, so `shape_` keeps the old shape.
    shape_ = RequireFinite(std::move(shape));
    Refresh();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Null covers both a collider outside the world and one in it without a body.
    return record_ && record_->body ? record_->body->rigidbody : nullptr;
}

}  // namespace Engine
