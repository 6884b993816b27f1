#pragma once

#include <vector>

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// The convex hull of a set of points (a mesh's vertices, say), in its object's local space.
class ConvexHullCollider final : public Collider {
public:
    struct Settings {
        /// The points to wrap (local, unit: world units, before scale); at least one.
        std::vector<Vector3> points;
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };

    /// A single point at the origin, until `SetPoints`.
    ConvexHullCollider();
    /// An empty point list throws std::invalid_argument.
    explicit ConvexHullCollider(const Settings& settings);
    ConvexHullCollider(const ConvexHullCollider&) = default;

    const std::vector<Vector3>& Points() const { return Shape().points; }
    /// An empty list throws std::invalid_argument.
    void SetPoints(std::vector<Vector3> points);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
