#pragma once

#include "platform/engine/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

/// What `Behaviour::OnCollisionEnter` receives: the other side of a contact that began in the last
/// physics step, seen from the receiving object.
///
/// The data is transient: it lives only for the duration of the call. Do not keep the reference or the
/// pointers; keep a `Ref` to the other object or collider instead.
struct Collision {
    /// The other collider (never null during the call).
    Collider* collider = nullptr;
    /// The other collider's object (never null during the call).
    GameObject* gameObject = nullptr;
    /// The other collider's rigid body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// A world point of the contact (unit: world units).
    Vector3 point;
    /// Unit normal of the contact, pointing from the other collider towards the receiving one.
    Vector3 normal;
    /// Velocity of the other body minus that of the receiving one, both as they were before the step
    /// (unit: world units per second); a static side counts as still.
    Vector3 relativeVelocity;
};

}  // namespace Engine
