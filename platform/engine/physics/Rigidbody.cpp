/*
 * Keeps a body's settings and last set velocities, and mirrors them into Bullet while the body is
 * in the world. A non-null record_ is what marks it as being there: OnEnable() asks the world to
 * add the body, OnDisable() and the destructor to remove it. Setters validate first, then store,
 * then touch Bullet, so a throw leaves everything unchanged. With a record, velocity and pose are
 * read from Bullet; without one, from the stored fields and the transform.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A number that is not finite, once in a body, reaches every body it touches through their contacts.
void RequireFinite(float value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("a rigid body's ") + what + " must be finite");
}
void RequireFinite(const Vector3& value, const char* what) {
    if (!value.IsFinite())
        throw std::invalid_argument(std::string("a rigid body's ") + what + " must be finite");
}
void RequireMass(float mass) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected too.
    if (!(mass > 0)) throw std::invalid_argument("a rigid body's mass must be above 0");
    // To Bullet an infinite mass is no mass at all: the body would hang where it is, like one of mass 0.
    RequireFinite(mass, "mass");
}
}  // namespace

Rigidbody::Rigidbody(const Settings& settings) : settings_(settings) {
    RequireMass(settings.mass);
    RequireFinite(settings.drag, "drag");
    RequireFinite(settings.angularDrag, "angular drag");
}

// The getters are used rather than the fields, so copying a simulated body takes its current
// Bullet velocity. record_ is not copied and stays null, as the record belongs to the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      settings_(other.settings_),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (record_) {
        // Find() rather than Get(): during shutdown the engine may already be gone, and Get()
        // would throw from a destructor.
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Bullet().RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Bullet().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (!record_) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Bullet().RemoveBody(*this);
}

// Has the world refresh the body from the changed settings; outside the world the new values just
// stay stored.
void Rigidbody::Apply() {
    if (record_) PhysicsWorld::Get().Bullet().RefreshBody(*record_);
}

void Rigidbody::SetMass(float mass) {
    RequireMass(mass);
    settings_.mass = mass;
    Apply();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == settings_.isKinematic) return;
    settings_.isKinematic = kinematic;
    Apply();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == settings_.useGravity) return;
    settings_.useGravity = use;
    Apply();
}

void Rigidbody::SetDrag(float drag) {
    RequireFinite(drag, "drag");
    settings_.drag = drag;
    // Bullet sets both dampings in one call, so the unchanged one is passed again. Only Bullet's
    // values are clamped: a drag of 1.5 reaches it as 1, while Drag() still returns 1.5.
    if (record_)
        record_->body->setDamping(std::clamp(drag, 0.0f, 1.0f),
                                  std::clamp(settings_.angularDrag, 0.0f, 1.0f));
}

void Rigidbody::SetAngularDrag(float drag) {
    RequireFinite(drag, "angular drag");
    settings_.angularDrag = drag;
    if (record_)
        record_->body->setDamping(std::clamp(settings_.drag, 0.0f, 1.0f), std::clamp(drag, 0.0f, 1.0f));
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    settings_.constraints = constraints;
    Apply();
}

Vector3 Rigidbody::Velocity() const {
    return record_ ? FromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    RequireFinite(velocity, "velocity");
    // Stored even for a kinematic body, though Velocity() reads Bullet as long as there is a
    // record.
    velocity_ = velocity;
    if (record_ && !settings_.isKinematic) {
        record_->body->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        record_->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return record_ ? FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    RequireFinite(velocity, "angular velocity");
    angularVelocity_ = velocity;
    if (record_ && !settings_.isKinematic) {
        record_->body->setAngularVelocity(ToBt(velocity));
        record_->body->activate(true);
    }
}

Vector3 Rigidbody::Position() const {
    return record_ ? FromBt(record_->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (!record_) return GetTransform().Rotation();
    const btQuaternion q = record_->body->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    RequireFinite(force, "force");
    if (!record_ || settings_.isKinematic) return;
    btRigidBody& body = *record_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's later division: an acceleration of 3 on
            // mass 4 becomes a force of 12, which again gives 3.
            body.applyCentralForce(ToBt(force * settings_.mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so the mass plays no part and the change shows at
            // once, not after the next step.
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius) {
    RequireFinite(force, "explosion force");
    RequireFinite(centre, "explosion centre");
    // The negated test also turns away a NaN radius, and it keeps the division by radius below
    // from dividing by zero.
    if (!record_ || settings_.isKinematic || !(radius > 0)) return;
    const Vector3 offset = FromBt(record_->body->getCenterOfMassPosition()) - centre;
    const float distance = offset.Magnitude();
    if (distance >= radius) return;
    // At the very centre there is no usable direction, and dividing by a distance near zero would
    // blow up, so the push goes upwards.
    const Vector3 direction = distance > 1e-6f ? offset / distance : Vector3::Up();
    // With force 100, radius 5 and distance 2 the push is 100 * (1 - 0.4) = 60.
    AddForce(direction * (force * (1.0f - distance / radius)), ForceMode::Force);
}

// A body outside the world counts as not sleeping.
bool Rigidbody::IsSleeping() const {
    return record_ && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

}  // namespace Engine
