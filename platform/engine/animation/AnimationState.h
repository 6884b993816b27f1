#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation/AnimationClip.h"

namespace Engine {

class Animation;

/// The playback state of one clip on one `Animation`: where it is and how fast it runs. Owned by the
/// animation; the pointer stays valid as long as the clip stays on it.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip);

    const std::string& Name() const { return clip_->Name(); }
    const AnimationClip& Clip() const { return *clip_; }
    /// Unit: s.
    float Length() const { return clip_->Length(); }

    /// Seconds from the start of the clip; keeps counting past the end while a looping clip plays.
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    /// Time as a fraction of the length (0: start, 1: end); 0 for a clip of no length.
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized) { time_ = normalized * Length(); }
    /// Playback rate (1: real speed, negative: backwards).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    /// Speed in lengths per second.
    float NormalizedSpeed() const;
    void SetNormalizedSpeed(float normalized);

    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    /// True while the clip plays.
    bool Enabled() const { return enabled_; }
    /// Starting or stopping a state starts or stops its animation's per-frame advance.
    void SetEnabled(bool enabled);

    /// The time of the clip the state shows now, after wrapping (unit: s).
    float SampleTime() const;

private:
    friend class Animation;

    std::shared_ptr<const AnimationClip> clip_;
    Animation* owner_ = nullptr;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    WrapMode wrapMode_;
    bool enabled_ = false;
};

}  // namespace Engine
