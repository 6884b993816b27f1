/*
 * Steps a headless engine a quarter second per frame and compares curve values, poses and play
 * states with results worked out by hand. Most tests put a one-second clip on a new object, start
 * it, step the engine and read the object's local y, which the clip raises from 0 to 2, so y is
 * twice the clip time in seconds. State objects carry time and speed, and the pose changes when a
 * frame advances a playing clip or when Sample is called. The later tests follow the updater's
 * list of playing animations and the place of the advance within a frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/AnimatedProperties.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationCurve.h"
#include "platform/engine/animation/AnimationUpdater.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"

using namespace Engine;

namespace {

TEST(AnimationCurveTest, EvaluatesBetweenAndHoldsBeyondItsKeys) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The keys go in out of time order and the middle one comes last. Reading 1, 3 and 5 at times
    // 0, 1 and 2 therefore needs the curve to order its keys by time.
    AnimationCurve unsorted({{2, 5, 0, 0}, {0, 1, 0, 0}});
    unsorted.AddKey({1, 3, 2, 2});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    // Worked values: line at 2.5 is 10 + 10 * 1.5 / 2 = 17.5, and ease at 0.25 is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625. Times 0 and 9 lie outside line's keys and hold 10 and 20.
    const Case cases[] = {
        {&line, 0, 10},    {&line, 1, 10},      {&line, 2, 15},           {&line, 2.5f, 17.5f},
        {&line, 9, 20},    {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},  // 3s^2 - 2s^3: slow start
        {&unsorted, 0, 1}, {&unsorted, 1, 3},   {&unsorted, 2, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
    // A time that is no number (a sample asked for at NaN) holds the first key.
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
    // A curve without keys has no value to hold and reads as 0.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(unsorted.EndTime(), 2.0f);
}

class AnimationTest : public ::testing::Test {
protected:
    // Options is static, so it can be called here while engine_ is still being built. One frame
    // has already run when a test body starts.
    AnimationTest() : engine_({}, Options()) { engine_.Step(); }

    static TestSupport::HeadlessEngine::Options Options() {
        TestSupport::HeadlessEngine::Options o;
        // A quarter has an exact binary form, so four steps add up to exactly 1 and a one-second
        // clip ends on the fourth step, not a frame later through rounding.
        o.frameTime = 0.25f;
        return o;
    }

    // Rises from y 0 to 2 and fades out from alpha 1 to 0 over one second; its child "Lid" grows to
    // scale 3 in x.
    static std::shared_ptr<AnimationClip> RiseClip(WrapMode mode = WrapMode::Once) {
        auto clip = std::make_shared<AnimationClip>("Rise", mode);
        // An empty path drives the object that carries the Animation; "Lid" picks the child by its
        // name.
        clip->SetCurve("", AnimatedProperties::LocalPositionY(), AnimationCurve::Linear(0, 0, 1, 2));
        clip->SetCurve("", AnimatedProperties::ColorA(), AnimationCurve::Linear(0, 1, 1, 0));
        clip->SetCurve("Lid", AnimatedProperties::LocalScaleX(), AnimationCurve::Linear(0, 1, 1, 3));
        return clip;
    }

    // Builds what RiseClip drives: a renderer whose colour can fade and a child named "Lid". Both
    // exist before the Animation is added, because with playAutomatically it plays from that
    // moment.
    Animation& Animated(std::shared_ptr<const AnimationClip> clip, bool playAutomatically = false) {
        GameObject& o = GameObject::Create("animated");
        o.AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3::One()));
        GameObject::Create("Lid", o.GetTransform());
        Animation::Settings s;
        s.playAutomatically = playAutomatically;
        return o.AddComponent<Animation>(std::move(clip), s);
    }

    static float Y(const Animation& a) { return a.GetTransform().LocalPosition().y; }

    TestSupport::HeadlessEngine engine_;
};

TEST_F(AnimationTest, PlayAdvancesOnScaledTimeAndAOnceClipEndsInItsFinalPose) {
    Animation& a = Animated(RiseClip(), true);
    // True before any step: adding the component already started the clip.
    EXPECT_TRUE(a.IsPlaying());
    engine_.Step();
    AnimationState& state = *a.GetState("Rise");
    EXPECT_FLOAT_EQ(state.Time(), 0.25f);
    EXPECT_FLOAT_EQ(state.NormalizedTime(), 0.25f);
    // At 0.25 s the curves give y = 2 * 0.25 = 0.5, alpha = 1 - 0.25 = 0.75 and lid scale = 1 + 2
    // * 0.25 = 1.5.
    EXPECT_FLOAT_EQ(Y(a), 0.5f);
    EXPECT_FLOAT_EQ(a.GetComponent<MeshRenderer>()->GetColor().a, 0.75f);
    EXPECT_FLOAT_EQ(a.GetGameObject().ChildAt(0).GetTransform().LocalScale().x, 1.5f);

    Time::SetTimeScale(0);
    // At normal scale these four frames would finish the clip; at scale 0 the time must not move.
    engine_.Step(4);
    EXPECT_FLOAT_EQ(state.Time(), 0.25f);
    Time::SetTimeScale(1);

    // Time would reach 0.25 + 4 * 0.25 = 1.25. The final pose at 1 s is still applied before the
    // state stops and rewinds, so y ends at 2 although the time reads 0.
    engine_.Step(4);  // runs past the end
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(Y(a), 2.0f);
    EXPECT_FLOAT_EQ(state.Time(), 0.0f);  // rewound for the next play
}

TEST_F(AnimationTest, SpeedAndNormalizedSpeedScaleTheAdvance) {
    auto clip = RiseClip();
    clip->SetLength(2.0f);  // the curves end at 1 s; the clip holds their end for another second
    Animation& a = Animated(clip);
    AnimationState& state = *a.GetState("Rise");
    // Normalized speed times length is the speed: 0.5 * 2 s = 1. The other way round, speed 2 over
    // 2 s gives 1.
    state.SetNormalizedSpeed(0.5f);  // half the length per second
    EXPECT_FLOAT_EQ(state.Speed(), 1.0f);
    state.SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(state.NormalizedSpeed(), 1.0f);
    a.Play();
    engine_.Step();
    // One frame advances 0.25 * 2 = 0.5 s, a quarter of the 2 s length. Curves are read in seconds
    // and not in normalized time, so y is 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(state.Time(), 0.5f);
    EXPECT_FLOAT_EQ(state.NormalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(Y(a), 1.0f);
}

TEST_F(AnimationTest, BackwardsSpeedRunsFromTheEndToTheFirstPose) {
    Animation& a = Animated(RiseClip());
    AnimationState& state = *a.GetState("Rise");
    // Starts at 1 s, so the first frame lands on 0.75 s and y 1.5. Three more reach exactly 0,
    // which already counts as the end when running backwards.
    state.SetNormalizedTime(1.0f);
    state.SetSpeed(-1.0f);
    a.Play();
    engine_.Step();
    EXPECT_FLOAT_EQ(Y(a), 1.5f);
    engine_.Step(3);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(Y(a), 0.0f);
}

TEST_F(AnimationTest, WrapModesFoldTimePastTheEnd) {
    struct Case {
        WrapMode mode;
        float time;
        float y;
    };
    // Loop wraps: 1.25 becomes 0.25, and -0.25 becomes 0.75. PingPong turns round at each end:
    // 1.25 becomes 0.75, and 2.5 is half a second into the third pass, 0.5. ClampForever holds 1
    // and Once holds 0 for a time before the start.
    const Case cases[] = {{WrapMode::Loop, 1.25f, 0.5f},        {WrapMode::Loop, -0.25f, 1.5f},
                          {WrapMode::PingPong, 1.25f, 1.5f},    {WrapMode::PingPong, 2.5f, 1.0f},
                          {WrapMode::ClampForever, 3.0f, 2.0f}, {WrapMode::Once, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        Animation& a = Animated(RiseClip(c.mode));
        // Sample poses only a playing clip, so Play must come first. No frame is stepped, which
        // keeps the time exactly as set.
        a.Play();
        a.GetState("Rise")->SetTime(c.time);
        a.Sample();
        EXPECT_FLOAT_EQ(Y(a), c.y) << c.time;
    }
}

TEST_F(AnimationTest, LoopKeepsPlayingAndCounting) {
    Animation& a = Animated(RiseClip(WrapMode::Loop), true);
    engine_.Step(5);
    EXPECT_TRUE(a.IsPlaying());
    // The state's time keeps growing past 1; folding to 0.25 happens only for the pose, so the
    // whole part counts finished rounds.
    EXPECT_FLOAT_EQ(a.GetState("Rise")->NormalizedTime(), 1.25f);
    EXPECT_FLOAT_EQ(Y(a), 0.5f);
}

TEST_F(AnimationTest, SampleAppliesAtOnceAndStopKeepsThePoseAndTheTime) {
    Animation& a = Animated(RiseClip());
    a.Sample();  // nothing plays: no pose
    EXPECT_FLOAT_EQ(Y(a), 0.0f);
    a.Play();
    a.GetState("Rise")->SetTime(0.75f);
    a.Sample();
    EXPECT_FLOAT_EQ(Y(a), 1.5f);
    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    // Stop leaves the time at 0.75, unlike a once clip that runs out by itself and is rewound to
    // 0.
    EXPECT_FLOAT_EQ(a.GetState("Rise")->Time(), 0.75f);
    engine_.Step(3);
    EXPECT_FLOAT_EQ(Y(a), 1.5f);
}

// Posed at its end and stopped, a clip played backwards runs back from there frame by frame instead of
// being over at once; once it has run out at its first pose, it stands ready to run backwards again.
TEST_F(AnimationTest, AClipStoppedAtItsEndPlaysBackwardsFromThere) {
    Animation& a = Animated(RiseClip());
    AnimationState& state = *a.GetState("Rise");
    a.Play();
    state.SetNormalizedTime(1.0f);
    a.Sample();
    a.Stop();
    state.SetSpeed(-1.0f);
    // Play must keep the stored time of 1 s; the three frames below then land on 0.75, 0.5 and
    // 0.25 s.
    a.Play();
    for (const float y : {1.5f, 1.0f, 0.5f}) {
        engine_.Step();
        EXPECT_TRUE(a.IsPlaying());
        EXPECT_FLOAT_EQ(Y(a), y);
    }
    engine_.Step();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(Y(a), 0.0f);
    // The first frame lands on 0.75 s again, so this play began at the end and not at 0, where a
    // backwards clip would be over at once.
    a.Play();
    engine_.Step();
    EXPECT_FLOAT_EQ(Y(a), 1.5f);
}

TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirst) {
    Animation& a = Animated(RiseClip());
    auto other = std::make_shared<AnimationClip>("Sink");
    other->SetCurve("", AnimatedProperties::LocalPositionY(), AnimationCurve::Linear(0, 0, 1, -2));
    a.AddClip(other);
    // A clip added later does not replace the default one, which is the clip that Play without a
    // name starts.
    EXPECT_EQ(a.Clip()->Name(), "Rise");
    a.Play();
    EXPECT_TRUE(a.Play("Sink"));
    EXPECT_FALSE(a.IsPlaying("Rise"));
    // An unknown name returns false and leaves "Sink" running, as y = -2 * 0.25 = -0.5 shows after
    // the step.
    EXPECT_FALSE(a.Play("Missing"));
    engine_.Step();
    EXPECT_FLOAT_EQ(Y(a), -0.5f);
}

TEST_F(AnimationTest, ClipsDriveUiOffsetsAndUiColour) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    clip->SetCurve("", AnimatedProperties::AnchoredPositionX(), AnimationCurve::Linear(0, -100, 1, 0));
    clip->SetCurve("", AnimatedProperties::AnchoredPositionY(), AnimationCurve::Linear(0, 0, 1, 40));
    // The same property that fades a MeshRenderer in RiseClip drives the Image here. Only alpha
    // changes; the image's red stays.
    clip->SetCurve("", AnimatedProperties::ColorA(), AnimationCurve::Linear(0, 0, 1, 1));
    GameObject& label = GameObject::Create("label");
    auto& rect = label.AddComponent<RectTransform>();
    auto& image = label.AddComponent<Image>(Color(1, 0, 0, 1));
    Animation& a = label.AddComponent<Animation>(clip);  // plays by itself
    // Half a second in: x = -100 + 100 * 0.5 = -50, y = 40 * 0.5 = 20 and alpha = 0.5.
    engine_.Step(2);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 20.0f);
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimationTest, CopyStartsStoppedAtTheStartWithTheSameClip) {
    Animation& a = Animated(RiseClip());
    // One frame at speed 3 brings the source to 0.75 s, still playing, so the copy's stopped state
    // and zero time cannot simply be taken over from it.
    a.GetState("Rise")->SetSpeed(3);
    a.Play();
    engine_.Step();
    Animation& copy = *Instantiate(a.GetGameObject()).GetComponent<Animation>();
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.GetState("Rise")->Time(), 0.0f);
    EXPECT_EQ(copy.GetState("Rise")->Speed(), 3.0f);
    // Compares addresses: both states share one clip object.
    EXPECT_EQ(&copy.GetState("Rise")->Clip(), &a.GetState("Rise")->Clip());
}

}  // namespace

namespace {

// Only animations that play on a live component are advanced; the list follows play, stop, the end of
// a once clip, disabling, deactivating and destruction, and a stopped or disabled animation holds.
TEST_F(AnimationTest, OnlyPlayingLiveAnimationsAreAdvanced) {
    auto& updater = engine_.Runtime().GetModule<AnimationUpdater>();
    Animation& once = Animated(RiseClip(), true);
    Animation& loop = Animated(RiseClip(WrapMode::Loop), true);
    Animation& idle = Animated(RiseClip());
    // Starting joins the list at once, without waiting for a frame; idle was never started.
    EXPECT_EQ(updater.PlayingCount(), 2u);

    engine_.Step(4);  // the once clip ends and leaves
    EXPECT_EQ(updater.PlayingCount(), 1u);
    idle.GetState("Rise")->SetEnabled(true);  // starting a state directly counts as playing
    EXPECT_EQ(updater.PlayingCount(), 2u);
    engine_.Step();
    EXPECT_FLOAT_EQ(Y(idle), 0.5f);

    // Two different ways out of the list: a disabled component and an inactive object.
    idle.SetEnabled(false);
    loop.GetGameObject().SetActive(false);
    EXPECT_EQ(updater.PlayingCount(), 0u);
    engine_.Step(2);
    EXPECT_FLOAT_EQ(Y(idle), 0.5f);
    EXPECT_TRUE(idle.IsPlaying());
    idle.SetEnabled(true);
    loop.GetGameObject().SetActive(true);
    EXPECT_EQ(updater.PlayingCount(), 2u);
    engine_.Step();
    // Goes on from 0.25 s to 0.5 s. The two frames spent disabled are not caught up.
    EXPECT_FLOAT_EQ(Y(idle), 1.0f);

    once.Play();
    Destroy(loop.GetGameObject());
    engine_.Step();  // leaves at the end of the frame
    // Left are once, started again from its rewound time, and idle; loop went with its object.
    EXPECT_EQ(updater.PlayingCount(), 2u);
    idle.Stop();
    EXPECT_EQ(updater.PlayingCount(), 1u);
    engine_.Step();
    // The second frame since once was replayed: 0.5 s, y 1.
    EXPECT_FLOAT_EQ(Y(once), 1.0f);
}

// A play started in any Update of the frame advances in that same frame, before LateUpdate sees it.
TEST_F(AnimationTest, PlayFromUpdateAdvancesBeforeLateUpdate) {
    struct Starter final : Behaviour {
        Animation* target = nullptr;
        // The clip's y stays between 0 and 2, so -1 would show that LateUpdate never ran.
        float seenInLateUpdate = -1;
        void Update() override { target->Play(); }
        void LateUpdate() override { seenInLateUpdate = target->GetTransform().LocalPosition().y; }
    };
    Animation& a = Animated(RiseClip());
    Starter& starter = GameObject::Create("starter").AddComponent<Starter>();
    // Must be set before the first step, since Update and LateUpdate use the pointer unchecked.
    starter.target = &a;
    engine_.Step();
    // If the advance ran ahead of Update, LateUpdate would still see y 0 in this frame.
    EXPECT_FLOAT_EQ(starter.seenInLateUpdate, 0.5f);
}

}  // namespace
