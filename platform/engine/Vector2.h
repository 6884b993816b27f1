/*
 * Plain float pair with componentwise arithmetic; operations return new values, and nearly all can
 * run at compile time.
 */
#pragma once

#include <cmath>

namespace Engine {

/// A 2D point or size; screen coordinates are pixels with the origin at the bottom left.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // The factor is clamped to [0, 1] first: from (0, 0) to (10, 20), t = 0.5 gives (5, 10) and t
    // = 1.5 gives (10, 20).
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
};

}  // namespace Engine
