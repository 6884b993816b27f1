#pragma once

namespace Engine {

/// One key of an animation curve: a value at a time, with the slopes the curve leaves it with.
struct Keyframe {
    /// Unit: seconds from the start of the clip.
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key and leaving it (value units per second).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace Engine
