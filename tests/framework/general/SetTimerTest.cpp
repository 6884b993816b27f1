// One-shot timers on real time: activation, pausing, restarting, fire-and-forget timers and scene loads.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "framework/general/SetTimer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Keld::General::SetTimer;
using TestSupport::HeadlessEngine;

// Both scenes are empty, so a root found there was made by a test. The scene-load test needs the
// second one, which has index 1, to move to.
Engine::BuildList TwoScenes() {
    Engine::BuildList list;
    list.Add("One", [](Engine::Scene&) {});
    list.Add("Two", [](Engine::Scene&) {});
    return list;
}

// Looks only at the roots of the active scene and returns the first match, or null. An object kept
// across scene loads lives elsewhere and is not found here.
GameObject* FindRoot(const std::string& name) {
    for (Engine::Scene scene : {Engine::SceneManager::GetActiveScene()}) {
        for (GameObject* o : scene.GetRootGameObjects())
            if (o->Name() == name) return o;
    }
    return nullptr;
}

// A root named `name` among the objects kept across scene loads.
GameObject* FindPersistentRoot(const std::string& name) {
    // The probe is a way into the scene of kept objects: once it has been marked to survive loads,
    // its own GetScene() leads to the roots it now lives among.
    GameObject& probe = GameObject::Create("Probe");
    Engine::DontDestroyOnLoad(probe);
    GameObject* found = nullptr;
    // There is no early exit, so the last root with this name wins, and the loop always goes on to
    // the line that removes the probe.
    for (GameObject* o : probe.GetScene().GetRootGameObjects())
        if (o->Name() == name) found = o;
    Engine::Destroy(probe);
    return found;
}

class SetTimerTest : public testing::Test {
protected:
    // Frames of 0.1 s make the arithmetic plain.
    HeadlessEngine engine{TwoScenes(), HeadlessEngine::Options::WithFrameTime(0.1f)};
    void SetUp() override { engine.Step(1); }
};

TEST_F(SetTimerTest, CreatedTimerIsIdleAndFiresAfterItsDurationOfRealTime) {
    SetTimer& timer = SetTimer::CreateTimerInScene();
    EXPECT_EQ(timer.GetGameObject().Name(), "Timer");
    EXPECT_FALSE(timer.TimerIsActive());
    EXPECT_EQ(timer.TimeRemaining(), 0.0f);
    int fired = 0;
    timer.TimerCompleteAction.Add([&] { ++fired; });
    timer.SetTimerDuration(0.35f);
    timer.ActivateTimer(true);
    Engine::Time::SetTimeScale(0.0f);  // real time: the game's clock does not matter
    // Three frames of 0.1 s leave 0.35 - 0.3 = 0.05 s, so the timer has not fired yet. The fourth
    // frame passes the end.
    engine.Step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timer.TimeRemaining(), 0.05f, 1e-4f);
    engine.Step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.TimerIsActive());
    EXPECT_EQ(timer.TimeRemaining(), 0.0f);
    // Another full second without a new activation must not fire it again.
    engine.Step(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(SetTimerTest, ZeroOrNegativeDurationFiresOnTheNextUpdateNotInsideTheCall) {
    for (float duration : {0.0f, -1.0f}) {
        int fired = 0;
        // The callback refers to a counter that lives for one pass of the loop. That is enough
        // because the timer fires in the single step below, before the counter goes away.
        SetTimer::StartTimer(duration, [&] { ++fired; });
        EXPECT_EQ(fired, 0);
        engine.Step(1);
        EXPECT_EQ(fired, 1) << duration;
    }
}

TEST_F(SetTimerTest, PausingHoldsTheRemainingTimeAndResumingContinuesFromIt) {
    SetTimer& timer = SetTimer::CreateTimerInScene("paused");
    timer.SetTimerDuration(1.0f);
    timer.ActivateTimer(true);
    engine.Step(3);
    timer.SetIsPaused(true);
    // About 0.7 s is left here. The twenty frames that follow last 2 s, so a timer that kept
    // counting while paused would have run out.
    const float held = timer.TimeRemaining();
    engine.Step(20);
    EXPECT_FLOAT_EQ(timer.TimeRemaining(), held);
    // A paused timer still counts as active; pausing and deactivating are different states.
    EXPECT_TRUE(timer.TimerIsActive());
    timer.SetIsPaused(false);
    engine.Step(1);
    EXPECT_NEAR(timer.TimeRemaining(), held - 0.1f, 1e-5f);
}

TEST_F(SetTimerTest, ReactivatingRestartsFromFullDurationAndDeactivatingStopsSilently) {
    SetTimer& timer = SetTimer::CreateTimerInScene("t");
    int fired = 0;
    timer.TimerCompleteAction.Add([&] { ++fired; });
    timer.SetTimerDuration(0.5f);
    timer.ActivateTimer(true);
    engine.Step(3);
    timer.SetTimerDuration(5.0f);  // used only at the next activation
    engine.Step(1);
    // Four frames have passed since activation: 0.5 - 0.4 = 0.1 s. The new duration of 5 s has not
    // touched the running countdown.
    EXPECT_NEAR(timer.TimeRemaining(), 0.1f, 1e-5f);
    timer.ActivateTimer(true);
    EXPECT_FLOAT_EQ(timer.TimeRemaining(), 5.0f);
    // Deactivating clears the remaining time without calling the action. The 100 frames that
    // follow last 10 s, twice the duration, so a countdown still running would show up in the
    // counter.
    timer.ActivateTimer(false);
    EXPECT_EQ(timer.TimeRemaining(), 0.0f);
    engine.Step(100);
    EXPECT_EQ(fired, 0);
}

TEST_F(SetTimerTest, CallbackMayStartTheNextCountdownAtOnce) {
    SetTimer& timer = SetTimer::CreateTimerInScene("repeat");
    timer.SetTimerDuration(0.2f);
    int fired = 0;
    // The restart happens while the timer is still in the middle of firing, so finishing that
    // firing must not switch it off again. Each countdown takes about two frames, so three of them
    // fit easily into the twenty frames, and the guard ends the chain at 3.
    timer.TimerCompleteAction.Add([&] {
        ++fired;
        if (fired < 3) timer.ActivateTimer(true);
    });
    timer.ActivateTimer(true);
    engine.Step(20);
    EXPECT_EQ(fired, 3);
}

TEST_F(SetTimerTest, StartTimerNamesItsObjectAndDestroysItAfterFiring) {
    // The default name is the duration in plain decimal digits plus an s. Large and small values
    // are written out without an exponent, as with 100000 and 0.0001, and the s is added even
    // after NaN and Infinity.
    const struct {
        float duration;
        const char* name;
    } cases[] = {{1.0f, "Timer 1s"},
                 {0.5f, "Timer 0.5s"},
                 {10.0f, "Timer 10s"},
                 {0.1f, "Timer 0.1s"},
                 {100000.0f, "Timer 100000s"},
                 {0.0001f, "Timer 0.0001s"},
                 {-2.0f, "Timer -2s"},
                 {std::numeric_limits<float>::quiet_NaN(), "Timer NaNs"},
                 {std::numeric_limits<float>::infinity(), "Timer Infinitys"}};
    for (const auto& c : cases) EXPECT_EQ(SetTimer::DefaultName(c.duration), c.name);

    int fired = 0;
    SetTimer::StartTimer(1.0f, [&] { ++fired; });
    // A Ref tests false once its object has been destroyed, which is what the check after firing
    // relies on. A plain pointer could not tell.
    Ref<GameObject> object = FindRoot("Timer 1s");
    ASSERT_TRUE(object);
    engine.Step(9);
    EXPECT_EQ(fired, 0);
    engine.Step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(object);  // gone at the end of the frame in which it fired
    // A missing callback is refused in the call itself, not when the timer would fire.
    EXPECT_THROW(SetTimer::StartTimer(1.0f, nullptr), std::invalid_argument);
}

TEST_F(SetTimerTest, StartTimerDestroysItsObjectEvenWhenTheCallbackThrows) {
    // Both places a timer's object can live are tried, since clean-up after a failing callback has
    // to work in each.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept across loads" : "in the scene");
        TestSupport::LogCapture log;
        const std::string name = kept ? "Kept thrower" : "Thrower";
        // The exception does not come out of engine.Step; it ends up as one error in the log. The
        // object must be gone all the same.
        SetTimer::StartTimer(
            0.2f, [] { throw std::runtime_error("callback failed"); }, name, kept);
        Ref<GameObject> object(kept ? FindPersistentRoot(name) : FindRoot(name));
        ASSERT_TRUE(object);
        engine.Step(3);
        EXPECT_FALSE(object);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "callback failed"), 1);
        // A timer left behind could fire and fail again, so the count is taken once more after
        // further frames.
        engine.Step(3);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "callback failed"), 1);
    }
}

TEST_F(SetTimerTest, SceneLoadCancelsTimersNotKeptAcrossLoads) {
    int plain = 0;
    int kept = 0;
    SetTimer::StartTimer(0.5f, [&] { ++plain; });
    // The last argument keeps this timer's object across scene loads. The other timer belongs to
    // the first scene and goes with it, so its callback never runs, although ten frames last twice
    // its 0.5 s.
    SetTimer::StartTimer(
        0.5f, [&] { ++kept; }, "IdleTimeManager_Process_Idle_Time_Delay_Timer", true);
    Engine::SceneManager::LoadScene(1);
    engine.Step(10);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(SetTimerTest, EmptyNameIsKept) {
    // The default name applies only when no name is passed; an empty string is taken as a name
    // like any other.
    EXPECT_EQ(SetTimer::CreateTimerInScene(std::string()).GetGameObject().Name(), "");
}

TEST_F(SetTimerTest, TimerActivatedWhileItsObjectIsInactiveKeepsItsCountdown) {
    GameObject& holder = GameObject::Create("holder");
    holder.SetActive(false);
    // The constructor argument is the duration in seconds. The holder is already inactive, so the
    // component is activated before it has ever woken, and waking must not reset what was set.
    SetTimer& timer = holder.AddComponent<SetTimer>(0.25f);
    int fired = 0;
    timer.TimerCompleteAction.Add([&] { ++fired; });
    timer.ActivateTimer(true);
    engine.Step(5);  // inactive: no countdown
    EXPECT_FLOAT_EQ(timer.TimeRemaining(), 0.25f);
    holder.SetActive(true);  // wakes now, and keeps the countdown
    EXPECT_TRUE(timer.TimerIsActive());
    // 0.25 s needs three frames: 0.15 s is left after the first, 0.05 s after the second, and the
    // third passes the end.
    engine.Step(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(SetTimerTest, TimerPlacedInASceneWakesIdle) {
    GameObject& holder = GameObject::Create("placed");
    // A duration given at construction is only stored. Nothing counts down until
    // ActivateTimer(true), so the remaining time is 0 and not 2.
    SetTimer& timer = holder.AddComponent<SetTimer>(2.0f);
    EXPECT_FALSE(timer.TimerIsActive());
    EXPECT_EQ(timer.TimeRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetTimerDuration(), 2.0f);
}

}  // namespace
