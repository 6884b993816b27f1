/*
 * Checks how the mixer sums its playing clips into a buffer of float samples, and when it starts,
 * ends or replaces a voice. The tests start clips with a volume and a pitch, pull samples through
 * Mix and look at single positions, chosen so that the expected value can be worked out by hand.
 * Mixing also moves the voices on, so each call continues where the previous one stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/AudioMixer.h"

namespace {

// With every sample equal, the read position does not affect the result; only volume, the number
// of voices and the clip's end do.
std::shared_ptr<const Engine::AudioClip> Constant(float value, int length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = "constant";
    clip->samples.assign(static_cast<std::size_t>(length), value);
    return clip;
}

// The buffer starts at 99, far outside the limited range, so a sample the mixer failed to write
// would stand out.
std::vector<float> Mix(Engine::AudioMixer& mixer, int count) {
    std::vector<float> out(static_cast<std::size_t>(count), 99.0f);
    mixer.Mix(out.data(), count);
    return out;
}

TEST(AudioMixerTest, OverlappingSoundsAddUpAndAreLimited) {
    struct Case {
        float a, b, volume, expected;
    } cases[] = {
        {0.25f, 0.25f, 1.0f, 0.5f},
        {0.8f, 0.8f, 1.0f, 1.0f},  // limited, not wrapped
        {-0.8f, -0.8f, 1.0f, -1.0f},
        {0.5f, 0.5f, 0.5f, 0.5f},
    };
    // Each case needs its own mixer: only 10 of the 100 samples are mixed, so the voices would
    // still be sounding in the next case.
    for (const Case& c : cases) {
        Engine::AudioMixer mixer;
        mixer.Play(Constant(c.a, 100), c.volume, 1.0f);
        mixer.Play(Constant(c.b, 100), c.volume, 1.0f);
        EXPECT_FLOAT_EQ(Mix(mixer, 10)[5], c.expected) << c.a << " + " << c.b;
    }
}

TEST(AudioMixerTest, SilenceAfterTheClipEndsAndPitchChangesTheLength) {
    Engine::AudioMixer mixer;
    // At pitch 2 the 100 samples last 50 output samples: out[49] reads position 98, while out[51]
    // would read 102, past the end.
    mixer.Play(Constant(0.5f, 100), 1.0f, 2.0f);
    const std::vector<float> out = Mix(mixer, 100);
    EXPECT_FLOAT_EQ(out[49], 0.5f);
    EXPECT_FLOAT_EQ(out[51], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 0.0f);  // overwrites the buffer even when nothing plays
}

TEST(AudioMixerTest, HigherPitchReadsFasterWithInterpolation) {
    auto ramp = std::make_shared<Engine::AudioClip>();
    for (int i = 0; i < 10; ++i) ramp->samples.push_back(i * 0.1f);
    Engine::AudioMixer mixer;
    // Output n reads position 1.5 n. Position 1.5 lies halfway between 0.1 and 0.2, giving 0.15,
    // and position 3 falls on the sample 0.3.
    mixer.Play(ramp, 1.0f, 1.5f);
    const std::vector<float> out = Mix(mixer, 3);
    EXPECT_NEAR(out[1], 0.15f, 1e-5f);
    EXPECT_NEAR(out[2], 0.30f, 1e-5f);
}

TEST(AudioMixerTest, AFullMixerReplacesTheSoundNearestItsEnd) {
    Engine::AudioMixer mixer;
    // Every length is different and nothing has been mixed yet, so exactly one voice, the first,
    // is nearest its end.
    for (int i = 0; i < Engine::AudioMixer::VoiceCount; ++i)
        mixer.Play(Constant(0.01f, 1000 + i), 1.0f, 1.0f);
    mixer.Play(Constant(0.0f, 5000), 1.0f, 1.0f);  // replaces the 1000-sample one
    EXPECT_EQ(mixer.ActiveVoices(), Engine::AudioMixer::VoiceCount);
    // Index 1000 is past the 1000-sample clip but still inside all the longer ones. Had one of
    // those been replaced instead, the sum would be one voice lower.
    const std::vector<float> out = Mix(mixer, 1001);
    EXPECT_NEAR(out[1000], 0.01f * (Engine::AudioMixer::VoiceCount - 1), 1e-5f);
}

TEST(AudioMixerTest, InvalidRequestsAreIgnored) {
    Engine::AudioMixer mixer;
    mixer.Play(nullptr, 1.0f, 1.0f);
    mixer.Play(std::make_shared<Engine::AudioClip>(), 1.0f, 1.0f);
    mixer.Play(Constant(0.5f, 10), 1.0f, 0.0f);
    mixer.Play(Constant(0.5f, 10), 1.0f, -1.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace
