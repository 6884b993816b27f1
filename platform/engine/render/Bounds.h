/*
 * Stores a box by centre and half-sizes and derives its corners whenever they are needed. Growing
 * goes through the corners and back, while the containment and overlap tests compare corners axis
 * by axis.
 */
#pragma once

#include <algorithm>

#include "platform/engine/Vector3.h"

namespace Engine {

/// An axis-aligned box: a centre and half-sizes (unit: world units).
struct Bounds {
    Vector3 center;
    /// Half the size along each axis; never negative.
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size and halves it: a size of 4 gives an extent of 2.
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    // `min` must not exceed `max` on any axis, or the extents turn negative.
    static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    /// Grows the box to include `point`.
    void Encapsulate(const Vector3& point) {
        // On an axis spanning 0 to 2, the point 5 gives corners 0 and 5, hence centre 2.5 and
        // extent 2.5.
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        *this = FromMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                           {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
    }
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        // Points on the surface count as inside.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        // The boxes must overlap on all three axes; touching faces count as overlap.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
