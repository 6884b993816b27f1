/*
 * Checks the synthesised clips for length, loudness and quiet ends, and one of them for giving the
 * same samples on every call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/scene/SoundSynth.h"

namespace {

TEST(SoundSynthTest, EveryClipIsAudibleBoundedAndEndsSilently) {
    for (const auto& clip :
         {SoundSynth::Drop(), SoundSynth::Landing(), SoundSynth::Fall(), SoundSynth::NewBest(),
          SoundSynth::Perfect(), SoundSynth::Impact(), SoundSynth::Music()}) {
        // Must stop the test here: front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(clip->samples.empty()) << clip->name;
        EXPECT_GT(clip->Length(), 0.05f) << clip->name;
        EXPECT_LT(clip->Length(), clip->name == "music" ? 8.0f : 1.5f) << clip->name;
        float peak = 0;
        for (float v : clip->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << clip->name;
        EXPECT_LE(peak, 1.0f) << clip->name;
        EXPECT_NEAR(clip->samples.front(), 0.0f, 1e-3f) << clip->name;  // no click at either end
        EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-3f) << clip->name;
    }
    // Compares exact floats from two separate calls, so unseeded noise would fail.
    EXPECT_EQ(SoundSynth::Landing()->samples, SoundSynth::Landing()->samples);  // deterministic
}

}  // namespace
