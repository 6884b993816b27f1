/*
 * Builds the hull's shape through one helper that rejects an empty list, so both settings and new
 * points are checked before the base collider receives them.
 */
#include "platform/engine/physics/ConvexHullCollider.h"

#include <stdexcept>
#include <utility>

namespace Engine {

namespace {
ColliderShape HullShape(std::vector<Vector3> points) {
    if (points.empty()) throw std::invalid_argument("a convex hull collider needs at least one point");
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    s.points = std::move(points);
    return s;
}
}  // namespace

ConvexHullCollider::ConvexHullCollider(const Settings& settings)
    : Collider(HullShape(settings.points),
               {settings.center, settings.isTrigger, settings.friction, settings.bounciness}) {}

ConvexHullCollider::ConvexHullCollider() : Collider(HullShape({Vector3::Zero()}), {}) {}

// A rejected list throws before SetShape runs, so the current points stay in place.
void ConvexHullCollider::SetPoints(std::vector<Vector3> points) {
    SetShape(HullShape(std::move(points)));
}

}  // namespace Engine
