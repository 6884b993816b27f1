#pragma once

#include <vector>

#include "platform/engine/animation/Keyframe.h"

namespace Engine {

/// A value over time, through keyframes joined by cubic Hermite segments. Before the first key the
/// curve holds the first value, after the last key the last value; an empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), starting and ending with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Adds a key, keeping the order; returns its index.
    std::size_t AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    /// Time of the last key (unit: s); 0 when empty.
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
