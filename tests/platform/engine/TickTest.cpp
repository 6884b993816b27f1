// The engine's ticks: whole ticks of one length whatever the drawn frames take, input carried to the tick
// it acts in, taps queued by code, and a game clock that can be carried to another run.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Time;

constexpr float Tick = 1.0f / 60.0f;

TestSupport::HeadlessEngine::Options Frames(float frameTime) {
    TestSupport::HeadlessEngine::Options o;
    o.frameTime = frameTime;
    o.tickLength = Tick;
    return o;
}

// What each tick saw: its number, the game clock, and whether the button went down in it.
class TickWatcher : public Engine::Behaviour {
public:
    std::vector<int> ticks;
    std::vector<int> downTicks;
    std::vector<float> deltas;

protected:
    void Update() override {
        ticks.push_back(Time::FrameCount());
        deltas.push_back(Time::DeltaTime());
        if (Engine::Input::GetMouseButtonDown(0)) downTicks.push_back(Time::FrameCount());
    }
};

TEST(TickTest, DrawnFramesRunTheWholeTicksTheirTimeHolds) {
    struct Case {
        float frameTime;
        int frames;
        int ticks;  // after those frames
    };
    const Case cases[] = {{1.0f / 60.0f, 60, 60},
                          {1.0f / 30.0f, 30, 60},
                          {1.0f / 144.0f, 144, 60},
                          {1.0f / 90.0f, 90, 60},
                          {0.05f, 20, 60}};
    for (const Case& c : cases) {
        TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(c.frameTime));
        engine.Step(c.frames);
        // 1/144 and 1/90 do not sum to one second exactly in floating point; a tick either way.
        EXPECT_NEAR(Time::FrameCount(), c.ticks, 1) << c.frameTime;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), Tick) << c.frameTime;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Tick) << c.frameTime;
    }
}

TEST(TickTest, AStallIsDroppedNotPlayedFast) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(Tick));
    engine.Step(10);
    engine.Backend().SetFrameTime(5.0f);  // the page hidden, a debugger stop
    engine.Step(1);
    // One frame catches up on at most the longest step (a third of a second): 20 ticks.
    EXPECT_EQ(Time::FrameCount(), 30);
    engine.Backend().SetFrameTime(Tick);
    engine.Step(1);
    EXPECT_LE(Time::FrameCount(), 32);
}

TEST(TickTest, APressOnAFrameWithoutATickActsInTheNextTick) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(1.0f / 144.0f));
    engine.Step(3);
    Ref<TickWatcher> w = GameObject::Create("w").AddComponent<TickWatcher>();
    engine.Step(5);
    // Press and release within frames that run no tick between them: the tick still sees the press.
    for (int i = 0; i < 20; ++i) {
        const int before = Time::FrameCount();
        engine.Backend().Tap({10, 10});
        engine.Step(2);
        engine.Step(3);
        EXPECT_GT(Time::FrameCount(), before);
    }
    EXPECT_EQ(w->downTicks.size(), 20u);
}

TEST(TickTest, QueuedTapsGoDownInTheNextTickAndIgnoredPointerStaysOut) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(Tick));
    engine.Step(2);
    Ref<TickWatcher> w = GameObject::Create("w").AddComponent<TickWatcher>();
    engine.Step(1);  // tick 3: starts
    Engine::Input::QueueTap({100, 100});
    Engine::Input::QueueTap({100, 100});
    engine.Step(4);  // down in 4, up in 5, down in 6, up in 7
    EXPECT_EQ(w->downTicks, (std::vector<int>{4, 6}));
    EXPECT_EQ(Engine::Input::MousePosition(), (Engine::Vector2{100, 100}));
    Engine::Input::SetPointerIgnored(true);
    engine.Backend().Tap({10, 10});
    engine.Step(3);
    EXPECT_EQ(w->downTicks.size(), 2u);
    Engine::Input::QueueTap({100, 100});  // code's taps still go through
    engine.Step(1);
    EXPECT_EQ(w->downTicks.back(), Time::FrameCount());
}

TEST(TickTest, TheGameClockCountsOnlyTicksThatAdvanceIt) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(Tick));
    engine.Step(10);
    EXPECT_EQ(Time::GameTickCount(), 10);
    Time::SetTimeScale(0.0f);  // an interstitial
    engine.Step(7);
    EXPECT_EQ(Time::GameTickCount(), 10);
    Time::SetTimeScale(1.0f);
    engine.Step(5);
    EXPECT_EQ(Time::GameTickCount(), 15);
    EXPECT_EQ(Time::FrameCount(), 22);
}

// The clock and the physics phase a recorded game had, rebuilt from its tick count alone, continue the
// same as the run that played those ticks.
class ClockRecorder : public Engine::Behaviour {
public:
    std::vector<float> times;

protected:
    void Update() override { times.push_back(Time::CurrentTime()); }
};

TEST(TickTest, ARestoredGameClockContinuesBitForBit) {
    std::vector<float> played;
    std::vector<float> restored;
    constexpr int Before = 12345;
    for (std::vector<float>* out : {&played, &restored}) {
        TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), Frames(Tick));
        engine.Step(3);
        if (out == &played) {
            engine.Step(Before - 3);
        } else {
            Time::SetTimeScale(0.0f);
            engine.Step(40);  // a hold that the restore leaves out
            Time::SetTimeScale(1.0f);
            Time::RestoreGameClock(Before);
        }
        EXPECT_EQ(Time::GameTickCount(), Before);
        Ref<ClockRecorder> r = GameObject::Create("r").AddComponent<ClockRecorder>();
        engine.Step(200);
        *out = r->times;
    }
    ASSERT_EQ(played.size(), restored.size());
    for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], restored[i]) << i;
    EXPECT_THROW(Time::RestoreGameClock(-1), std::out_of_range);
}

TEST(TickTest, TheSharedRandomStateCarriesOver) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
    Engine::Random::InitState(99);
    Engine::Random::Range(0, 10);
    const std::array<std::uint32_t, 4> state = Engine::Random::GetState();
    const int next = Engine::Random::Range(0, 1000000);
    Engine::Random::InitState(5);
    Engine::Random::SetState(state);
    EXPECT_EQ(Engine::Random::Range(0, 1000000), next);
    EXPECT_THROW(Engine::Random::SetState({0, 0, 0, 0}), std::invalid_argument);
}

}  // namespace
