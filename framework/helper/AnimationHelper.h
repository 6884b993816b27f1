#pragma once

namespace Engine {
class Animation;
}

namespace Keld::Helper {

/// Poses an animated object at a chosen point of its default clip, at once.
class AnimationHelper {
public:
    AnimationHelper() = delete;

    /// Plays the default clip, sets its normalized time (0: start, 1: end), poses the object now and, if
    /// `stopAnimationAfterSample`, stops playback so the pose stays. Without a default clip (or its state)
    /// throws std::invalid_argument. Main thread.
    static void SampleAnimationNormalized(Engine::Animation& animation, float normalizedSampleTime,
                                          bool stopAnimationAfterSample = true);
    /// The same with the time in seconds from the start of the clip.
    static void SampleAnimation(Engine::Animation& animation, float sampleTime,
                                bool stopAnimationAfterSample = true);
};

}  // namespace Keld::Helper
