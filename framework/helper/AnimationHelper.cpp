#include "framework/helper/AnimationHelper.h"

#include <stdexcept>

#include "platform/engine/animation/Animation.h"

namespace Keld::Helper {

namespace {

template <class SetTime>
void Sample(Engine::Animation& animation, bool stopAfterSample, SetTime setTime) {
    animation.Play();
    const Engine::AnimationClip* clip = animation.Clip();
    Engine::AnimationState* state = clip ? animation.GetState(clip->Name()) : nullptr;
    if (!state) throw std::invalid_argument("the animation has no default clip to sample");
    setTime(*state);
    animation.Sample();
    // A looping clip folds its end onto its start, which is right for playback running on; a sample
    // asked for at the end itself means the final pose.
    const float length = state->Length();
    if (length > 0.0f && state->Time() == length && state->SampleTime() != length) {
        state->Clip().Apply(animation.GetGameObject(), length);
    }
    if (stopAfterSample) animation.Stop();
}

}  // namespace

void AnimationHelper::SampleAnimationNormalized(Engine::Animation& animation, float normalizedSampleTime,
                                                bool stopAnimationAfterSample) {
    Sample(animation, stopAnimationAfterSample,
           [&](Engine::AnimationState& s) { s.SetNormalizedTime(normalizedSampleTime); });
}

void AnimationHelper::SampleAnimation(Engine::Animation& animation, float sampleTime,
                                      bool stopAnimationAfterSample) {
    Sample(animation, stopAnimationAfterSample, [&](Engine::AnimationState& s) { s.SetTime(sampleTime); });
}

}  // namespace Keld::Helper
