/*
 * Converts a state's running time and speed to and from clip lengths, and works out which moment
 * of the clip to show. SampleTime derives that moment afresh on each call and leaves time_ as it
 * is.
 */
#include "platform/engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/animation/Animation.h"

namespace Engine {

// The clip must not be null. wrapMode_ reads the member, as the parameter is already moved from;
// this needs clip_ declared before wrapMode_.
AnimationState::AnimationState(std::shared_ptr<const AnimationClip> clip)
    : clip_(std::move(clip)), wrapMode_(clip_->GetWrapMode()) {}

float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? time_ / length : 0.0f;
}

float AnimationState::NormalizedSpeed() const {
    const float length = Length();
    return length > 0 ? speed_ / length : 0.0f;
}

void AnimationState::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->Relist();
}

void AnimationState::SetNormalizedSpeed(float normalized) {
    speed_ = normalized * Length();
}

float AnimationState::SampleTime() const {
    const float length = Length();
    if (length <= 0) return 0.0f;
    switch (wrapMode_) {
        case WrapMode::Loop: {
            const float t = std::fmod(time_, length);
            // fmod keeps the sign: with length 2, time -0.5 stays -0.5 and becomes 1.5.
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(std::fabs(time_), 2 * length);
            // With length 2, time 3 is on the way back and gives 1; time 5 wraps to 1 on the way
            // out.
            return t > length ? 2 * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time_, 0.0f, length);
}

}  // namespace Engine
