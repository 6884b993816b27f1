/*
 * Checks that an object can be posed at a chosen moment of its default clip, given in seconds or
 * as a fraction of the clip's length. The fixture starts a headless engine and builds one object
 * whose clip drives its vertical scale. The tests sample the clip and read the scale back, which
 * tells which moment was shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/helper/AnimationHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/AnimatedProperties.h"
#include "platform/engine/animation/Animation.h"
#include "tests/support/HeadlessEngine.h"

using namespace Engine;
using Keld::Helper::AnimationHelper;

namespace {

class AnimationHelperTest : public ::testing::Test {
protected:
    AnimationHelperTest() {
        engine_.Step();
        auto clip = std::make_shared<AnimationClip>("Pop");
        // The curve runs from 1 at 0 s to 3 at 2 s, so the scale is always 1 plus the time in
        // seconds. The empty path aims it at the object that carries the animation.
        clip->SetCurve("", AnimatedProperties::LocalScaleY(), AnimationCurve::Linear(0, 1, 2, 3));
        Animation::Settings s;
        // With automatic play off, a change of scale can come only from the helper under test.
        s.playAutomatically = false;
        animation_ = &GameObject::Create("score").AddComponent<Animation>(clip, s);
    }
    float ScaleY() const { return animation_->GetTransform().LocalScale().y; }

    TestSupport::HeadlessEngine engine_;
    Animation* animation_ = nullptr;
};

TEST_F(AnimationHelperTest, NormalizedSamplePosesAtOnceAndStops) {
    struct Case {
        float normalized;
        float scaleY;
    };
    // A quarter of the 2 s clip is 0.5 s, which gives 1.5. The order jumps back from the end to
    // the start, so a sample must not depend on the one before it.
    for (const Case c : {Case{1.0f, 3.0f}, Case{0.0f, 1.0f}, Case{0.25f, 1.5f}}) {
        AnimationHelper::SampleAnimationNormalized(*animation_, c.normalized);
        EXPECT_FLOAT_EQ(ScaleY(), c.scaleY) << c.normalized;
        EXPECT_FALSE(animation_->IsPlaying());
    }
    engine_.Step(5);  // stopped: the pose stays
    EXPECT_FLOAT_EQ(ScaleY(), 1.5f);
}

TEST_F(AnimationHelperTest, TheEndOfTheClipIsItsFinalPoseWhateverItsWrapMode) {
    // A looping clip treats a time equal to its length as its start, which would show 1 instead of
    // 3. The last moment must therefore be reached without wrapping, in seconds and as a fraction
    // alike.
    for (const WrapMode mode : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
        auto clip = std::make_shared<AnimationClip>("Pop", mode);
        clip->SetCurve("", AnimatedProperties::LocalScaleY(), AnimationCurve::Linear(0, 1, 2, 3));
        Animation::Settings s;
        s.playAutomatically = false;
        Animation& animation = GameObject::Create("wrapped").AddComponent<Animation>(clip, s);
        const auto scaleY = [&] { return animation.GetTransform().LocalScale().y; };
        AnimationHelper::SampleAnimationNormalized(animation, 1.0f);
        EXPECT_FLOAT_EQ(scaleY(), 3.0f) << static_cast<int>(mode);
        AnimationHelper::SampleAnimation(animation, 2.0f);
        EXPECT_FLOAT_EQ(scaleY(), 3.0f) << static_cast<int>(mode);
        AnimationHelper::SampleAnimationNormalized(animation, 0.0f);
        EXPECT_FLOAT_EQ(scaleY(), 1.0f) << static_cast<int>(mode);
    }
}

TEST_F(AnimationHelperTest, SampleInSecondsCanLeaveTheClipPlaying) {
    // The third argument says whether to stop after posing; false lets the clip run on from 1 s,
    // where the scale is 2.
    AnimationHelper::SampleAnimation(*animation_, 1.0f, false);
    EXPECT_FLOAT_EQ(ScaleY(), 2.0f);
    EXPECT_TRUE(animation_->IsPlaying());
    engine_.Step();  // plays on from the sampled time
    EXPECT_GT(ScaleY(), 2.0f);
}

TEST_F(AnimationHelperTest, AnimationWithoutADefaultClipIsRefused) {
    // Without a clip there is no length to take a fraction of and no pose to show, so both forms
    // throw, even for time 0.
    Animation& empty = GameObject::Create("empty").AddComponent<Animation>();
    EXPECT_THROW(AnimationHelper::SampleAnimationNormalized(empty, 1.0f), std::invalid_argument);
    EXPECT_THROW(AnimationHelper::SampleAnimation(empty, 0.0f), std::invalid_argument);
}

}  // namespace
