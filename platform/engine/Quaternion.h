/*
 * Builds, combines and applies rotations held as four floats. Angles come in as degrees and are
 * halved on the way into a quaternion; products chain rotations, and a product with a vector turns
 * it. The formulas assume unit length, which nothing enforces, so Normalized is there for values
 * that have drifted.
 */
#pragma once

#include <cmath>

#include "platform/engine/Vector3.h"

namespace Engine {

/// A rotation as a unit quaternion.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// Rotation of `degrees` about `axis`.
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        const Vector3 n = axis.Normalized();
        const float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    /// Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }

    // The right-hand rotation is applied first, and swapping the operands generally changes the
    // result.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    // Two cross products replace the full q * v * inverse. For 90 degrees about z and v = (1, 0,
    // 0), t is about (0, 1.414, 0) and the result (0, 1, 0).
    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    // The conjugate, which equals the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    Quaternion Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
};

}  // namespace Engine
