/*
 * Plays adverts through the on-screen overlay and presses its close button as a player would. Two
 * clocks are at work: load and close events come from the network's thread and are waited for
 * through Events, while the overlay's countdown moves only when the test steps the engine. Each
 * test sets up Served, loads, waits for "loaded", shows the ad, steps time and then closes it;
 * showing before "loaded" has arrived would leave no overlay to find.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/adnet/AdService.h"
#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/RewardBasedVideoAd.h"
#include "platform/adnet/TestAdvertOverlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

using namespace AdNetwork;

namespace {

// Events arrive on the network's thread; the test waits for them, bounded.
struct Events {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> seen;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        seen.push_back(std::move(e));
        changed.notify_all();
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // adding. On a timeout it returns what has come so far, and the caller's comparison then shows
    // which event is missing.
    std::vector<std::string> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() >= count; });
        return seen;
    }
};

// An engine with serving configured. The engine is a member, so it is built before the constructor
// body runs and is already up for Configure and the first step.
struct Served {
    Served() {
        ServeSettings s;
        s.LoadLatency = 0.0;
        // The rewarded test's steps are measured against this one second: 0.5 falls short of it,
        // and 0.5 + 0.6 = 1.1 passes it.
        s.RewardCountdown = 1.0f;
        AdService::Instance().Configure(s);
        engine.Step(1);
    }
    TestSupport::HeadlessEngine engine;
};

// Searches only the direct children of the overlay's root and gives an empty string when none is
// called "Title". A child of that name must carry a Text component, since the pointer is used
// unchecked.
std::string TitleOf(const TestAdvertOverlay& overlay) {
    Engine::GameObject& root = overlay.GetGameObject();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        if (root.ChildAt(i).Name() == "Title") return root.ChildAt(i).GetComponent<Engine::Text>()->GetText();
    }
    return {};
}

TEST(TestAdvertOverlayTest, AShownInterstitialWaitsForThePlayersClose) {
    Served s;
    auto ad = InterstitialAd::Create("unit");
    Events events;
    ad->OnAdLoaded.Add([&](const AdObject*, const EventArgs&) { events.Add("loaded"); });
    ad->OnAdClosed.Add([&](const AdObject*, const EventArgs&) { events.Add("closed"); });
    ad->LoadAd(AdRequest::Builder().Build());
    ASSERT_EQ(events.WaitFor(1).size(), 1u);
    EXPECT_EQ(TestAdvertOverlay::FindCloseButton(), nullptr);

    ad->Show();
    TestAdvertOverlay* overlay = TestAdvertOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(TitleOf(*overlay), "Test advert");
    EXPECT_EQ(overlay->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
    // Time alone must not close an interstitial. A close during these two seconds would leave no
    // button to find below.
    s.engine.StepSeconds(2.0f);
    Engine::Button* close = TestAdvertOverlay::FindCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetGameObject().Name(), TestAdvertOverlay::CloseButtonName);
    close->OnClick.Invoke();
    EXPECT_EQ(events.WaitFor(2), (std::vector<std::string>{"loaded", "closed"}));
    // The button can no longer be found straight after the click, while the overlay itself is
    // checked only after one more step of the engine.
    EXPECT_EQ(TestAdvertOverlay::FindCloseButton(), nullptr);
    s.engine.Step(1);
    EXPECT_EQ(TestAdvertOverlay::Current(), nullptr);
}

TEST(TestAdvertOverlayTest, ARewardedVideoCountsDownThenRewardsAndCompletes) {
    Served s;
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    Events events;
    video.OnAdLoaded.Add([&](const AdObject*, const EventArgs&) { events.Add("loaded"); });
    video.OnAdRewarded.Add([&](const AdObject*, const Reward& r) { events.Add("rewarded " + r.Type); });
    video.OnAdCompleted.Add([&](const AdObject*, const EventArgs&) { events.Add("completed"); });
    video.OnAdClosed.Add([&](const AdObject*, const EventArgs&) { events.Add("closed"); });
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    ASSERT_EQ(events.WaitFor(1).size(), 1u);
    video.Show();
    s.engine.StepSeconds(0.5f);
    {
        std::lock_guard lock(events.mutex);
        // Only "loaded" so far: half of the countdown has run, so no reward has been given.
        EXPECT_EQ(events.seen.size(), 1u);  // still counting down
    }
    s.engine.StepSeconds(0.6f);
    // The reward comes before the completion here, and both come without a click. "coins" is the
    // default reward type, as Served sets none.
    EXPECT_EQ(events.WaitFor(3), (std::vector<std::string>{"loaded", "rewarded coins", "completed"}));
    TestAdvertOverlay::FindCloseButton()->OnClick.Invoke();
    EXPECT_EQ(events.WaitFor(4).back(), "closed");
}

}  // namespace
