/*
 * Checks how idle time is reported, held back and handed to listeners, and how the legacy date
 * text is written and read. The delivery tests report a start time in the past, then step
 * simulated time across the 0.1 s delay and look at what the listeners recorded. Time that found
 * no listener, or whose delivery failed, has to survive until a later scene change. The text tests
 * need no engine, since they call the conversion functions directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/IdleTimeManager.h"
#include "platform/clock/TamperResistantClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Writes into a vector owned by the test, so the results outlive the listener when its scene
// unloads.
class RecordingListener : public Engine::Behaviour, public IIdleTimeListener {
public:
    // fails points at a flag of the test instead of copying it, so the test can switch the failure
    // off later; null means the listener never throws.
    explicit RecordingListener(std::vector<double>& received, const bool* fails = nullptr)
        : received_(received), fails_(fails) {}
    void OnRecoverFromIdle(double seconds) override {
        // Throws before recording, so a failed call leaves no entry in the vector.
        if (fails_ && *fails_) throw std::runtime_error("listener failed");
        received_.push_back(seconds);
    }

private:
    std::vector<double>& received_;
    const bool* fails_;
};

// A negative argument gives a moment in the future: -3600 is one hour ahead.
Clock::DateTime SecondsAgo(double seconds) {
    return Clock::TamperResistantClock::Instance().Now() - Clock::TimeSpan::FromSeconds(seconds);
}

// Real time passes between taking "now" and measuring; a second's slack is ample.
constexpr double Slack = 1.0;

}  // namespace

class IdleTimeManagerTest : public ::testing::Test {
protected:
    std::vector<double> first;   // listener in scene "WithListener"
    std::vector<double> second;  // listener in scene "OtherListener"

    // The scene builders capture this and run again at every load, so a reloaded scene gets new
    // listeners that write to the same vectors.
    Engine::BuildList Scenes() {
        Engine::BuildList list;
        list.Add("Empty", [](Engine::Scene&) { Engine::GameObject::Create("Nothing"); });
        list.Add("WithListener", [this](Engine::Scene&) {
            // Below an inactive parent: still found.
            Engine::GameObject& parent = Engine::GameObject::Create("Parent");
            parent.SetActive(false);
            Engine::GameObject::Create("Child", parent.GetTransform()).AddComponent<RecordingListener>(first);
        });
        list.Add("OtherListener", [this](Engine::Scene&) {
            Engine::GameObject::Create("Listener").AddComponent<RecordingListener>(second);
        });
        return list;
    }

    // The load completes in the stepped frame, so the new scene's listeners exist on return.
    void Load(TestSupport::HeadlessEngine& engine, int index) {
        Engine::SceneManager::LoadScene(index);
        engine.Step(1);
    }
};

TEST_F(IdleTimeManagerTest, TwoReportsInsideTheDelayDeliverTheLongestThenZero) {
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step(1);
    Load(engine, 1);
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(30));
    // Reported second and longer than the 30 s before it. The expected 50 shows that the longest
    // wins, not the first, and that the two are not added up to 80.
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(50));
    engine.Step(2);
    EXPECT_TRUE(first.empty()) << "delivery waits 0.1 s";
    engine.StepSeconds(0.2f);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0], 50.0, Slack);
    // The second report still causes a delivery, but the time has already been handed out. Zero is
    // not a measured value, so it is compared exactly.
    EXPECT_EQ(first[1], 0.0);
}

TEST_F(IdleTimeManagerTest, TimeReportedWithoutListenersWaitsForASceneThatHasThem) {
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step(1);
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(30));
    // Well past the delay with no listener around: the 30 s must be kept, not discarded.
    engine.StepSeconds(0.5f);
    Load(engine, 1);
    // The change to the listener's scene starts a fresh delay; nothing arrives before 0.1 s.
    engine.StepSeconds(0.08f);
    EXPECT_TRUE(first.empty());
    // 0.08 s plus 0.05 s makes 0.13 s, just past the 0.1 s delay.
    engine.StepSeconds(0.05f);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0], 30.0, Slack);
}

TEST_F(IdleTimeManagerTest, ASceneLoadInsideTheDelayHandsTheTimeToTheNewScene) {
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step(1);
    Load(engine, 1);
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(40));
    // Two frames are still inside the delay, so the time is undelivered when the scene changes.
    engine.Step(2);
    Load(engine, 2);
    engine.StepSeconds(0.3f);
    EXPECT_TRUE(first.empty()) << "listeners of an unloaded scene are never called";
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(second[0], 40.0, Slack);
    EXPECT_EQ(second[1], 0.0);
}

TEST_F(IdleTimeManagerTest, AStartInTheFutureDeliversNothing) {
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step(1);
    Load(engine, 1);
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(-3600));
    engine.StepSeconds(0.5f);
    // The scene change would deliver any time still pending, so this also shows that the future
    // start left nothing behind.
    Load(engine, 2);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
}

TEST_F(IdleTimeManagerTest, AFailingListenerStopsTheDeliveryAndKeepsTheTime) {
    std::vector<double> bad;
    std::vector<double> good;
    bool failing = true;
    Engine::BuildList list;
    list.Add("Failing", [&](Engine::Scene&) {
        // Created first so that it is called first; the test depends on the failure coming before
        // the good listener's turn.
        Engine::GameObject::Create("Bad").AddComponent<RecordingListener>(bad, &failing);
        Engine::GameObject::Create("Good").AddComponent<RecordingListener>(good);
    });
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step(1);
    IdleTimeManager::OnRecoverFromIdle(SecondsAgo(20));
    // The listener's exception must not escape from the frame, or the test would end here.
    engine.StepSeconds(0.3f);
    EXPECT_TRUE(good.empty()) << "the listener after the failing one is not called";

    // The time is still pending: once the listener recovers, the next scene change delivers it.
    failing = false;
    Engine::SceneManager::LoadScene(0);
    engine.StepSeconds(0.3f);
    ASSERT_EQ(good.size(), 1u);
    EXPECT_NEAR(good[0], 20.0, Slack);
    // Both got their value from the same delivery, so the two vectors match exactly and need no
    // slack.
    EXPECT_EQ(bad, good);
}

TEST(IdleTimeManagerLegacyTextTest, WritesPlainDecimalsAndReadsThemBack) {
    EXPECT_EQ(IdleTimeManager::GetLegacyDateString(Clock::DateTime(2024, 3, 5, 7, 8, 9)), "2024:3:5:7:8:9");
    // Adds less than a second. The text ends at whole seconds, so the fraction is lost and the
    // value read back is the plain 23:59:5.
    const Clock::DateTime withFraction = Clock::DateTime(2023, 12, 31, 23, 59, 5) + Clock::TimeSpan(1234567);
    const std::string text = IdleTimeManager::GetLegacyDateString(withFraction);
    EXPECT_EQ(text, "2023:12:31:23:59:5");
    const Clock::DateTime back = IdleTimeManager::ConvertFromLegacyDateString(text, {});
    EXPECT_EQ(back, Clock::DateTime(2023, 12, 31, 23, 59, 5));
    EXPECT_EQ(back.Second(), 5);
    // The text carries no time zone, so the kind cannot be known after reading.
    EXPECT_EQ(back.Kind(), Clock::DateTimeKind::Unspecified);
}

// The number of parts is judged first: anything but six gives the fallback, even if the parts are
// empty. With six parts, text that is no whole number is a format error, while a number outside
// its field, such as month 13, 31 April or a year too large for the integer, is a range error.
// Spaces, tabs, a plus sign and leading zeros are accepted.
TEST(IdleTimeManagerLegacyTextTest, ReadsEachKindOfText) {
    const Clock::DateTime fallback(2000, 1, 1);
    enum class Outcome { Date, Default, FormatError, RangeError };
    struct Case {
        const char* text;
        Outcome outcome;
        // Read only for Outcome::Date; the other rows leave it at its default.
        Clock::DateTime expected;
    };
    const Case cases[] = {
        {"", Outcome::Default, {}},
        {"2024:3:5:7:8", Outcome::Default, {}},
        {"2024:3:5:7:8:9:10", Outcome::Default, {}},
        {"2024:3:5:7:8:9:", Outcome::Default, {}},
        {":::::::", Outcome::Default, {}},
        {" 2024 :+3:05:\t7:8:9 ", Outcome::Date, Clock::DateTime(2024, 3, 5, 7, 8, 9)},
        {"2024:3:x:7:8:9", Outcome::FormatError, {}},
        {"2024::5:7:8:9", Outcome::FormatError, {}},
        {"2024:3:5:7:8:9.5", Outcome::FormatError, {}},
        {"2024:3:5:7:8:-", Outcome::FormatError, {}},
        {"2024:13:1:0:0:0", Outcome::RangeError, {}},
        {"2024:4:31:0:0:0", Outcome::RangeError, {}},
        {"2024:1:1:24:0:0", Outcome::RangeError, {}},
        {"0:1:1:0:0:0", Outcome::RangeError, {}},
        {"2024:1:1:0:0:-1", Outcome::RangeError, {}},
        {"99999999999:1:1:0:0:0", Outcome::RangeError, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        switch (c.outcome) {
            case Outcome::Date:
                EXPECT_EQ(IdleTimeManager::ConvertFromLegacyDateString(c.text, fallback), c.expected);
                break;
            case Outcome::Default:
                EXPECT_EQ(IdleTimeManager::ConvertFromLegacyDateString(c.text, fallback), fallback);
                break;
            case Outcome::FormatError:
                // invalid_argument and out_of_range are sibling types, so neither check can pass
                // on the other's exception.
                EXPECT_THROW(IdleTimeManager::ConvertFromLegacyDateString(c.text, fallback),
                             std::invalid_argument);
                break;
            case Outcome::RangeError:
                EXPECT_THROW(IdleTimeManager::ConvertFromLegacyDateString(c.text, fallback),
                             std::out_of_range);
                break;
        }
    }
}
