#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Vector3.h"

namespace Engine {

class Collider;

/// The physics facade over the running engine's world (main thread only).
///
/// Simulation runs in fixed steps of `Time::FixedDeltaTime()` (0.02 s) of scaled time, so a time scale
/// of 0 stops it. After each step the engine writes dynamic bodies' poses into their transforms and
/// delivers, in a fixed order, `OnCollisionEnter` for every pair of colliders that touch now and did not
/// after the previous step, then `OnTriggerEnter` likewise, to the behaviours of both objects. A pair
/// counts only when at least one side is a dynamic body (triggers: when either side has a rigid body);
/// two kinematic or static colliders never collide.
class Physics {
public:
    /// Every layer except 2 ("Ignore Raycast"): what queries look at unless told otherwise.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t AllLayers = ~0u;

    /// World gravity (unit: world units / s^2); (0, -9.81, 0) unless set. Throws std::invalid_argument
    /// for a component that is not finite.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    /// Makes colliders on layers `a` and `b` pass through each other (or collide again). Layers outside
    /// 0..31 throw std::out_of_range. Applies to pairs already touching, too.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Every collider whose shape overlaps the sphere and whose object's layer is in `layerMask`,
    /// triggers included, each once, in the order they entered the world. Moves kinematic and static
    /// colliders to their transforms first. The pointers are valid for the current frame.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                std::uint32_t layerMask = DefaultRaycastLayers);
    /// The same into a buffer the caller reuses (cleared first).
    static void OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                              std::vector<Collider*>& out);

    /// Moves the bodies of kinematic and static colliders to their transforms now rather than at the
    /// next step.
    static void SyncTransforms();
};

}  // namespace Engine
