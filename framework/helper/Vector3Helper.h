#pragma once

#include "platform/engine/Vector3.h"

namespace Keld::Helper {

/// Vector operations the engine's Vector3 does not offer.
class Vector3Helper {
public:
    Vector3Helper() = delete;

    /// Where `value` lies along the line from `a` to `b`, as a fraction: 0 at `a`, 1 at `b`, unclamped,
    /// the projection's parameter for a point off the line. Single precision throughout; `a == b`
    /// divides by zero (not-a-number or an infinity), which every ordered comparison treats as false.
    static float InverseLerp(const Engine::Vector3& a, const Engine::Vector3& b,
                             const Engine::Vector3& value);
};

}  // namespace Keld::Helper
