#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/physics/ColliderShape.h"

namespace Engine {

class Rigidbody;
namespace Detail {
struct ColliderRecord;
class BulletWorld;
}  // namespace Detail

/// Base of the colliders: a shape, an offset from the object's origin, a trigger flag and a surface.
///
/// A collider belongs to the `Rigidbody` on its own object when there is one (enabled), and moves with
/// it; otherwise it is static and follows its transform when code moves it. A trigger never pushes
/// anything: it reports `OnTriggerEnter` on both objects when it begins to overlap a collider, provided
/// one of the two sides has a rigid body. Colliders on child objects do not join a parent's body.
///
/// A collider enters the physics world when it becomes active and enabled, and leaves it when it stops
/// being so or is destroyed. The object's layer is read when the collider (or its body) enters the world.
/// Changing a setting takes the collider out of the world and back in, so contacts it had begin anew.
/// Copies made by `Instantiate` carry the settings, never the simulation state.
/// A size, centre, friction or bounciness that is not finite throws std::invalid_argument (a setter
/// then changes nothing). Negative sizes count by their magnitude.
class Collider : public Component {
public:
    ~Collider() override;

    /// True: reports overlaps instead of colliding.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in its local space (unit: world units, before scale).
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    /// Friction coefficient of the surface (0 and up).
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution of the surface (0: no bounce, 1: full bounce).
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The rigid body this collider moves with; null for a static collider or one outside the world.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider takes part in the simulation.
    bool IsInWorld() const { return record_ != nullptr; }

    /// The shape, in local space before scale.
    const ColliderShape& Shape() const { return shape_; }

protected:
    struct Common {
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };
    Collider(ColliderShape shape, const Common& common);
    /// A copy keeps the settings and stays outside the world until it is enabled.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    /// Concrete colliders change their shape through this, so the world rebuilds it.
    void SetShape(ColliderShape shape);

private:
    friend class Detail::BulletWorld;
    void Refresh();

    ColliderShape shape_;
    Vector3 center_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    Detail::ColliderRecord* record_ = nullptr;
};

}  // namespace Engine
