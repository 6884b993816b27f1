#pragma once

#include <vector>

#include "platform/engine/Vector3.h"

namespace Engine {

/// The geometry of a collider in its object's local space, before the object's scale. Every concrete
/// collider fills one; the physics world builds its simulation shape from it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Cylinder, Capsule, ConvexHull };

    Kind kind = Kind::Box;
    /// Box: full edge lengths (unit: world units).
    Vector3 size = Vector3::One();
    /// Sphere, cylinder, capsule: radius (unit: world units).
    float radius = 0.5f;
    /// Cylinder, capsule: full height along local y, the capsule's caps included (unit: world units).
    float height = 1.0f;
    /// Convex hull: the points it wraps (local, unit: world units).
    std::vector<Vector3> points;
};

}  // namespace Engine
