#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/physics/ForceMode.h"
#include "platform/engine/physics/RigidbodyConstraints.h"

namespace Engine {

namespace Detail {
struct BodyRecord;
class BulletWorld;
}  // namespace Detail

/// A body of the physics simulation, shaped by the enabled colliders on its own object.
///
/// Dynamic (`IsKinematic` false): gravity, contacts and forces move it, and after every fixed step the
/// engine writes its pose into the object's transform. Setting the transform of a dynamic body by code
/// teleports it (velocity kept). Kinematic: only code moves it; the body follows its transform at the
/// next step (or query) and pushes dynamic bodies out of its way. A kinematic body that does not move
/// is put to sleep and costs (almost) nothing per step.
///
/// The body enters the world when it becomes active and enabled and leaves it when it stops being so or
/// is destroyed. While outside the world, velocity reads what was last set and forces are dropped.
/// One rigid body per object; further ones are ignored. Copies made by `Instantiate` carry the settings.
/// Velocities, forces, explosion centres and drags that are not finite throw std::invalid_argument and
/// change nothing.
class Rigidbody final : public Component {
public:
    struct Settings {
        /// Unit: mass units (kg); above 0.
        float mass = 1.0f;
        /// True: moved only by code, follows its transform.
        bool isKinematic = false;
        bool useGravity = true;
        /// Fraction of linear velocity lost per second (0..1).
        float drag = 0.0f;
        /// Fraction of angular velocity lost per second (0..1).
        float angularDrag = 0.05f;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
    };

    Rigidbody() : Rigidbody(Settings{}) {}
    /// Settings outside their range (mass not finite and above 0, drags not finite) throw
    /// std::invalid_argument.
    explicit Rigidbody(const Settings& settings);
    /// A copy keeps the settings and the velocity last set, and stays outside the world until enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return settings_.mass; }
    /// A mass of 0 or less, or not finite, throws std::invalid_argument.
    void SetMass(float mass);
    bool IsKinematic() const { return settings_.isKinematic; }
    /// Takes effect at once: a body made dynamic starts from rest, awake, and its contacts begin afresh:
    /// every collider it still touches is reported to `OnCollisionEnter` again after the next step.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool use);
    float Drag() const { return settings_.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints Constraints() const { return settings_.constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// Linear velocity (unit: world units / s). A kinematic body reports the speed at which code moved it.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity (unit: radians / s, about each world axis).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    /// World position of the body as the simulation has it (unit: world units).
    Vector3 Position() const;
    Quaternion Rotation() const;

    /// Adds a force at the centre of mass; ignored by kinematic bodies and bodies outside the world.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `centre` with `force` that falls off linearly to zero at `radius`
    /// (distance measured to the body's centre of mass), applied as a force over the next fixed step,
    /// with no upward modifier. Beyond the radius, or for kinematic bodies, nothing happens.
    void AddExplosionForce(float force, const Vector3& centre, float radius);

    /// True while the simulation has put the body to rest: it and every simulated body touching it
    /// have moved slower than 0.05 units/s and turned slower than 0.1 rad/s for 0.4 s. A sleeping body
    /// wakes when an awake body touches it, when a force or velocity is given to it, when code moves
    /// it, and on `WakeUp`.
    bool IsSleeping() const;
    void WakeUp();

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Detail::BulletWorld;
    void Apply();

    Settings settings_;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Detail::BodyRecord* record_ = nullptr;
};

}  // namespace Engine
