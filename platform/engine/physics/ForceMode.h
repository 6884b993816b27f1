#pragma once

namespace Engine {

/// How `Rigidbody::AddForce` interprets its vector.
enum class ForceMode {
    /// A force (unit: mass x world units / s^2), applied over the next fixed step.
    Force,
    /// An acceleration (unit: world units / s^2) over the next fixed step, whatever the mass.
    Acceleration,
    /// An impulse (unit: mass x world units / s), applied at once.
    Impulse,
    /// A change of velocity (unit: world units / s), applied at once, whatever the mass.
    VelocityChange,
};

}  // namespace Engine
