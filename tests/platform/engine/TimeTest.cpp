// The frame clock, the time scale, pointer input edges and resumable routines.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Time;

using TestSupport::EmptyScene;

// Three stretches of 0.1 s frames run at scale 1, 0 and 2. The scaled clock reads 1.0 after the
// first ten and stays there for the next ten, while the unscaled clock goes on to 2.0.
TEST(TimeTest, ScaledTimeStopsAtTimeScaleZeroWhileUnscaledTimeRunsOn) {
    TestSupport::HeadlessEngine engine(EmptyScene(),
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(0.1f));
    engine.Step(10);
    EXPECT_NEAR(Time::CurrentTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    engine.Step(10);
    EXPECT_NEAR(Time::CurrentTime(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-4f);
    Time::SetTimeScale(2.0f);
    // One frame at scale 2 gives a scaled delta of 0.1 * 2 = 0.2. The frame count is 10 + 10 + 1 =
    // 21, so frames at scale zero count too.
    engine.Step(1);
    EXPECT_NEAR(Time::DeltaTime(), 0.2f, 1e-6f);
    EXPECT_EQ(Time::FrameCount(), 21);
    // Zero is a legal scale, as used above; a negative one throws.
    EXPECT_THROW(Time::SetTimeScale(-1.0f), std::out_of_range);
}

TEST(TimeTest, LongFramesAreClampedForScaledTimeOnly) {
    TestSupport::HeadlessEngine engine(EmptyScene(),
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(2.0f));
    engine.Step(1);
    // The 2 s frame is cut to MaximumDeltaTime on the scaled clock, while the unscaled delta keeps
    // the full 2 s.
    EXPECT_NEAR(Time::DeltaTime(), Time::MaximumDeltaTime(), 1e-6f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0f, 1e-6f);
}

// Notes the frame number of each Update that sees an edge of button 0. An edge reported for two
// frames would show as an extra entry.
class PointerWatcher : public Engine::Behaviour {
public:
    std::vector<int> downFrames;
    std::vector<int> upFrames;

protected:
    void Update() override {
        if (Engine::Input::GetMouseButtonDown(0)) downFrames.push_back(Time::FrameCount());
        if (Engine::Input::GetMouseButtonUp(0)) upFrames.push_back(Time::FrameCount());
    }
};

TEST(InputTest, ButtonDownIsTrueOnlyInTheFrameItWentDown) {
    TestSupport::HeadlessEngine engine(EmptyScene());
    engine.Step(1);
    Ref<PointerWatcher> w = GameObject::Create("w").AddComponent<PointerWatcher>();
    engine.Step(1);  // frame 2: starts
    engine.Backend().PressPointer({100, 200});
    engine.Step(3);  // frames 3..5: down in 3, held after
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));
    EXPECT_EQ(Engine::Input::MousePosition(), (Engine::Vector2{100, 200}));
    engine.Backend().ReleasePointer();
    // The release and the whole tap are queued before the next step. The expected frames show the
    // edges handed out one per frame, so a press and its release are never merged into one frame.
    engine.Backend().Tap({10, 10});
    engine.Step(4);  // up in 6, down in 7, up in 8
    EXPECT_EQ(w->downFrames, (std::vector<int>{3, 7}));
    EXPECT_EQ(w->upFrames, (std::vector<int>{6, 8}));
    EXPECT_FALSE(Engine::Input::GetMouseButtonDown(5));  // unknown buttons read false
}

class Waiter : public Engine::Behaviour {
public:
    std::vector<float> wokeAt;
    Engine::Routine WaitTwice() {
        wokeAt.push_back(Time::CurrentTime());
        co_await Engine::WaitForSeconds{0.5f};
        wokeAt.push_back(Time::CurrentTime());
        co_await Engine::WaitForSeconds{0.5f};
        wokeAt.push_back(Time::CurrentTime());
    }
    // Waits one frame before throwing, so the exception arises inside a later engine step and not
    // in the StartRoutine call.
    Engine::Routine Faulty() {
        co_await Engine::WaitForNextFrame{};
        throw std::runtime_error("routine failed");
    }
};

TEST(RoutineTest, WaitsScaledSecondsAndPausesWithTheTimeScale) {
    TestSupport::HeadlessEngine engine(EmptyScene(),
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(0.1f));
    engine.Step(1);
    Ref<Waiter> w = GameObject::Create("w").AddComponent<Waiter>();
    w->StartRoutine(w->WaitTwice());
    ASSERT_EQ(w->wokeAt.size(), 1u);  // ran at once up to its first wait
    engine.Step(3);
    EXPECT_EQ(w->wokeAt.size(), 1u);
    Time::SetTimeScale(0.0f);
    // With 0.3 s of the 0.5 s wait gone, these twenty frames add nothing. The two frames after the
    // scale returns to 1 bring the wait to 0.5 s and wake the routine.
    engine.Step(20);
    EXPECT_EQ(w->wokeAt.size(), 1u);
    Time::SetTimeScale(1.0f);
    engine.Step(2);
    ASSERT_EQ(w->wokeAt.size(), 2u);
    // Both stamps are scaled time; an unscaled clock would have added 2 s for the paused frames.
    EXPECT_NEAR(w->wokeAt[1] - w->wokeAt[0], 0.5f, 1e-4f);
    engine.Step(5);
    EXPECT_EQ(w->wokeAt.size(), 3u);
}

TEST(RoutineTest, StopsWithItsObjectAndAFailureIsLogged) {
    TestSupport::HeadlessEngine engine(EmptyScene(),
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(0.1f));
    TestSupport::LogCapture log;
    engine.Step(1);
    GameObject& o = GameObject::Create("w");
    Waiter& w = o.AddComponent<Waiter>();
    // The routine writes into a list that outlives the object, to show it never runs again.
    static std::vector<int> resumes;
    // The list is static and so survives a repeated run of this test in the same process; it must
    // start empty.
    resumes.clear();
    // The closure is a temporary that is gone after this statement, and a coroutine does not copy
    // its captures. The lambda therefore captures nothing and reaches only the static list.
    w.StartRoutine([](Waiter&) -> Engine::Routine {
        for (;;) {
            resumes.push_back(Time::FrameCount());
            co_await Engine::WaitForNextFrame{};
        }
    }(w));
    w.StartRoutine(w.Faulty());
    Engine::Destroy(o);
    engine.Step(1);  // the object works until the end of this frame
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "routine failed"), 1);
    // Frame 1 is the immediate run inside StartRoutine, and frame 2 is the one resume before the
    // object goes.
    EXPECT_EQ(resumes, (std::vector<int>{1, 2}));
    engine.Step(20);
    EXPECT_EQ(resumes, (std::vector<int>{1, 2}));
}

}  // namespace
