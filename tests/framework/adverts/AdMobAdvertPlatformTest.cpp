/*
 * Drives an AdMobAdvertPlatform against a scripted ad network and checks which callbacks its
 * callers get, when they get them, and how the requested, loaded, displayed and hidden sets
 * change. A test calls the adapter and then makes the network report an outcome through `net`. The
 * sets change at that report, while callbacks wait for the thread-sync timers, so sets can be
 * checked at once but callbacks only after the engine has stepped. The network is one shared
 * instance; tests that loop over a table give each row a new adapter, so no set carries over from
 * row to row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/adverts/AdMobAdvertPlatform.h"
#include "framework/adverts/NotImplementedError.h"
#include "framework/adverts/ThreadSyncCallbacks.h"
#include "framework/core/InvalidOperationError.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"
#include "platform/engine/Time.h"
#include "tests/framework/adverts/AdvertTestSupport.h"

using namespace Keld::Adverts;
using AdNetwork::AdFormat;
using AdvertTest::Calls;
using Engine::LogLevel;

namespace {

// Turns the caller's kind into the network's format, so that one test body can serve several
// kinds. Whatever is not one of the two named kinds becomes a banner.
AdFormat FormatOf(AdType kind) {
    switch (kind) {
        case AdType::Interstitial:
            return AdFormat::Interstitial;
        case AdType::VideoReward:
            return AdFormat::RewardedVideo;
        default:
            return AdFormat::Banner;
    }
}

// An adapter of its own beside the one the advert controller starts with the engine. The tests never
// report the network ready, so the controller's adapter stays idle.
class AdMobAdvertPlatformTest : public ::testing::Test {
public:
    // The engine is a member and so already exists here. The scripted network has to be in place
    // before the adapter is initialised, and the three unit names stand for banner, interstitial
    // and rewarded video in that order.
    void SetUp() override {
        AdvertTest::UseScriptedNetwork();
        engine.Step(2);
        adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
    }

    // Lets the 0.02 s thread-sync timers run out (at 60 frames a second they need two frames).
    void Deliver() { engine.Step(3); }

    // Takes the fixture's adapter through one complete, filled load. It leaves "loaded" in
    // `calls`, which is why the expected lists of tests using it contain that entry. A failed
    // ASSERT ends this helper only, not the test that called it.
    void Load(AdType kind) {
        adapter->RequestAd(kind, calls.Named("loaded"), calls.Error("failed"), std::nullopt);
        ASSERT_TRUE(net.FinishLoad(FormatOf(kind)));
        Deliver();
    }

    // Members are built in this order and destroyed in reverse, so the adapter goes while the
    // engine still runs.
    TestSupport::HeadlessEngine engine{AdvertTest::GameScene()};
    AdNetwork::AdService& net = AdNetwork::AdService::Instance();
    // Tests that need a clean adapter for each row replace this pointer, so that Load works on the
    // new one.
    std::shared_ptr<AdMobAdvertPlatform> adapter = std::make_shared<AdMobAdvertPlatform>();
    // Captures from the fixture's construction on, so a count taken from it covers the whole test,
    // every row of a table included.
    TestSupport::LogCapture log;
    Calls calls;
};

// One load outcome and the sets it must leave behind. An interstitial or a rewarded video that
// fills waits in the loaded set, while a banner goes straight to the displayed set and is not
// counted as loaded.
struct LoadCase {
    AdType kind;
    bool filled;
    bool loaded;     // in the loaded set afterwards
    bool displayed;  // in the displayed set afterwards
};

// Follows each kind through a load that fills and one that does not, checking the sets at the
// network's report and the callback two frames later.
TEST_F(AdMobAdvertPlatformTest, LoadOutcomesMoveTheKindThroughTheSets) {
    const LoadCase cases[] = {
        {AdType::Interstitial, true, true, false}, {AdType::Interstitial, false, false, false},
        {AdType::VideoReward, true, true, false},  {AdType::VideoReward, false, false, false},
        {AdType::Banner, true, false, true},       {AdType::Banner, false, false, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(ToString(c.kind) + (c.filled ? " filled" : " not filled"));
        auto fresh = std::make_shared<AdMobAdvertPlatform>();
        fresh->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        Calls seen;
        fresh->RequestAd(c.kind, seen.Named("complete"), seen.Error("failed"), std::nullopt);
        // The kind counts as requested from the call until the network reports, whatever the
        // outcome.
        EXPECT_TRUE(fresh->IsAdOfTypeRequested(c.kind, std::nullopt));
        // No error text means the load filled. The result is true only if the network had a load
        // of this format pending, which also proves that RequestAd started one.
        ASSERT_TRUE(net.FinishLoad(FormatOf(c.kind),
                                   c.filled ? std::nullopt : std::optional<std::string>("No fill")));
        // Bookkeeping happens at the event; the caller hears of it later, on the main thread.
        EXPECT_FALSE(fresh->IsAdOfTypeRequested(c.kind, std::nullopt));
        EXPECT_EQ(fresh->HasAdOfType(c.kind, std::nullopt), c.loaded);
        EXPECT_EQ(fresh->DisplayingAdOfType(c.kind), c.displayed);
        EXPECT_TRUE(seen.InOrder().empty());
        // One frame at 60 a second is about 0.0167 s, short of the 0.02 s timer, so nothing may
        // have run yet. The second frame brings the time to 0.0333 s and the callback runs.
        engine.Step(1);
        EXPECT_TRUE(seen.InOrder().empty());
        engine.Step(1);
        EXPECT_EQ(seen.InOrder(), std::vector<std::string>{c.filled ? "complete" : "failed:No fill"});
        EXPECT_TRUE(seen.AllOnMainThread());
        // The load was requested without a tag, yet asking with one finds it: the tag plays no
        // part in the lookup.
        if (c.kind == AdType::Interstitial && c.filled) {
            EXPECT_TRUE(fresh->HasAdOfType(AdType::Interstitial, "any tag"));
        }
    }
    // The fixture's log spans all six rows, so each count below is a sum over the table. Banner
    // appears in two rows, one filled and one not.
    EXPECT_EQ(log.Count(LogLevel::Info, "RequestAd: Banner"), 2);
    EXPECT_EQ(
        log.Count(LogLevel::Info, "************************ LOADED interstitial in AdMobAdvertPlatform"), 1);
    EXPECT_EQ(
        log.Count(LogLevel::Info,
                  "************************ FAILED TO LOAD interstitial in AdMobAdvertPlatform: No fill"),
        1);
    // Three rows fail to load but this line is written once, so it does not belong to the failure
    // path of every kind.
    EXPECT_EQ(log.Count(LogLevel::Info, "********************** THREAD SAFE CALLING FAIL"), 1);
    EXPECT_EQ(
        log.Count(LogLevel::Info,
                  "bannerView.OnAdLoaded: sender: AdNetwork.BannerView: Arguments: AdNetwork.EventArgs"),
        1);
    EXPECT_EQ(
        log.Count(
            LogLevel::Info,
            "rewardBasedVideoAd.OnAdFailedToLoad: sender: AdNetwork.RewardBasedVideoAd: Arguments: No fill"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The errors are listed in the order they are logged, since the test compares the two lists as
// they stand.
struct TwoRequestsCase {
    AdType kind;
    bool filled;
    std::vector<std::string> errors;  // logged by the second request's handler
};

// Each RequestAd adds its own pair of handlers, and one load event runs them all. The first
// handler takes the kind out of the requested set, so the second finds it unrequested and, if the
// load filled, already loaded or displayed as well. That gives two errors for a fill and one for a
// failure, but both callers still get their callback.
TEST_F(AdMobAdvertPlatformTest, OneOutcomeReachesTwoRequestsOfTheSameKind) {
    const TwoRequestsCase cases[] = {
        {AdType::Interstitial,
         true,
         {"Unrequested interstitial advert finished loading",
          "Interstitial advert finished loading with one already in use"}},
        {AdType::Interstitial, false, {"Unrequested interstitial advert failed to load"}},
        {AdType::VideoReward,
         true,
         {"Unrequested video reward advert finished loading",
          "Video reward advert finished loading with one already in use"}},
        {AdType::VideoReward, false, {"Unrequested video reward advert failed to load"}},
        {AdType::Banner,
         true,
         {"Unrequested banner advert finished loading",
          "Banner advert finished loading with one already displayed"}},
        {AdType::Banner, false, {"Unrequested banner advert failed to load"}},
    };
    for (const TwoRequestsCase& c : cases) {
        SCOPED_TRACE(ToString(c.kind) + (c.filled ? " filled" : " not filled"));
        auto fresh = std::make_shared<AdMobAdvertPlatform>();
        fresh->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        // A capture for this row alone, as the fixture's log would also hold the errors of the
        // rows before.
        TestSupport::LogCapture errors;
        Calls seen;
        fresh->RequestAd(c.kind, seen.Named("first"), seen.Error("first"), std::nullopt);
        fresh->RequestAd(c.kind, seen.Named("second"), seen.Error("second"), std::nullopt);
        ASSERT_TRUE(net.FinishLoad(FormatOf(c.kind),
                                   c.filled ? std::nullopt : std::optional<std::string>("No fill")));
        Deliver();
        const std::vector<std::string> both =
            c.filled ? std::vector<std::string>{"first", "second"}
                     : std::vector<std::string>{"first:No fill", "second:No fill"};
        // Compared in sorted order, so the test does not depend on which of the two callbacks is
        // delivered first.
        EXPECT_EQ(seen.Sorted(), both);
        std::vector<std::string> logged;
        for (const auto& line : errors.Lines()) {
            if (line.level == LogLevel::Error) logged.push_back(line.text);
        }
        EXPECT_EQ(logged, c.errors);
        // The second pending load of the network now finds no handler of these requests.
        ASSERT_TRUE(net.FinishLoad(FormatOf(c.kind)));
        Deliver();
        // Still two: the handlers of both requests went with the first event. Finishing the second
        // load also leaves the network with nothing pending for the next row.
        EXPECT_EQ(seen.InOrder().size(), 2u);
    }
}

// A banner is on display as soon as it loads, so a refresh meets the previous one. That is logged
// as an error, and the banner still does not enter the loaded set.
TEST_F(AdMobAdvertPlatformTest, EveryBannerLoadAfterTheFirstFindsOneDisplayed) {
    Load(AdType::Banner);
    Load(AdType::Banner);
    EXPECT_FALSE(adapter->HasAdOfType(AdType::Banner, std::nullopt));
    EXPECT_EQ(log.Count(LogLevel::Error, "Banner advert finished loading with one already displayed"), 1);
}

TEST_F(AdMobAdvertPlatformTest, SixReportsAtOnceAllReachTheMainThread) {
    // Six requests are made before the network answers any of them, so a single load event has six
    // callbacks to hand over, one more than there are timers.
    for (int i = 0; i < 6; ++i) {
        adapter->RequestAd(AdType::Banner, calls.Named("banner " + std::to_string(i)), {}, std::nullopt);
    }
    // With the time scale at zero, timers counting game time would not run out at all and the
    // callbacks would be held for as long as the game is paused.
    Engine::Time::SetTimeScale(0.0f);               // the thread-sync timers count real time
    ASSERT_TRUE(net.FinishLoad(AdFormat::Banner));  // one load event, six handler pairs
    EXPECT_TRUE(calls.InOrder().empty());           // nothing runs on the network's thread
    engine.Step(1);
    // The five timers are taken; the sixth callback cannot wait on one and runs in this frame.
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"banner 5"});
    int busy = 0;
    // After one frame the timers have counted about 0.0167 s of their 0.02 s, so all five must
    // still be running.
    for (const auto& timer : adapter->ThreadSync().Timers()) busy += timer->TimerIsActive() ? 1 : 0;
    EXPECT_EQ(busy, 5);
    // The second frame takes them past 0.02 s, and the five waiting callbacks join the one that
    // ran early.
    engine.Step(1);
    EXPECT_EQ(calls.InOrder().size(), 6u);
    EXPECT_TRUE(calls.AllOnMainThread());
}

// The hand-over outlives a scene only if its timers do. Unity-style, objects in the
// DontDestroyOnLoad scene stay when another scene is loaded, so a callback under way is not lost
// with the scene it started in.
TEST_F(AdMobAdvertPlatformTest, ThreadSyncTimersAreNamedAndSurviveSceneLoads) {
    const auto& timers = adapter->ThreadSync().Timers();
    ASSERT_EQ(timers.size(), 5u);
    for (std::size_t i = 0; i < timers.size(); ++i) {
        EXPECT_EQ(timers[i]->GetGameObject().Name(), "Timer_AdMob_Thread_Sync (" + std::to_string(i) + ")");
        EXPECT_FLOAT_EQ(timers[i]->GetTimerDuration(), 0.02f);
        EXPECT_EQ(timers[i]->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
    }
}

// The rewarded video's reports, in the orders the library can send them, and what the caller gets.
struct RewardRow {
    const char* name;
    std::vector<char> reports;            // r: rewarded, c: completed, x: closed, f: failed to load
    std::vector<std::string> beforeLast;  // callbacks seen before the last report
    // Written in alphabetical order, because it is compared with the sorted list of callbacks:
    // "cancelled" stands before "reward:coins:5" although neither order of delivery is promised.
    std::vector<std::string> atEnd;
    // True when the kind must be gone from the displayed set at the end, not when it stays there:
    // the check compares DisplayingAdOfType with the negation of this.
    bool leavesDisplayed;
};

// The result follows from which reports came in, not from their order. A completed video gives
// "watched", a close without completion gives "cancelled", and a reward is passed on in both
// cases. A failure ends the display with the error alone.
TEST_F(AdMobAdvertPlatformTest, RewardedVideoReportsReconcileIntoTheCallersCallbacks) {
    const RewardRow rows[] = {
        {"rewarded, completed, closed", {'r', 'c', 'x'}, {}, {"reward:coins:5", "watched"}, true},
        {"completed, rewarded, closed", {'c', 'r', 'x'}, {}, {"reward:coins:5", "watched"}, true},
        {"completed, closed, rewarded", {'c', 'x', 'r'}, {}, {"reward:coins:5", "watched"}, true},
        {"rewarded, closed", {'r', 'x'}, {}, {"cancelled", "reward:coins:5"}, true},
        {"closed", {'x'}, {}, {"cancelled"}, true},
        {"failed to load", {'f'}, {}, {"error:rewardedBasedVideoAd failed to load"}, true},
    };
    for (const RewardRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto fresh = std::make_shared<AdMobAdvertPlatform>();
        fresh->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        Calls seen;
        // The request gets empty callbacks, so `seen` holds only what the display reports.
        fresh->RequestAd(AdType::VideoReward, {}, {}, std::nullopt);
        ASSERT_TRUE(net.FinishLoad(AdFormat::RewardedVideo));
        Deliver();
        fresh->DisplayAd(AdType::VideoReward, seen.Named("watched"), seen.Named("cancelled"),
                         seen.Error("error"), seen.Reward("reward"), std::nullopt);
        // DisplayAd moves the kind from the loaded to the displayed set at once, before the
        // network has reported anything about the video.
        EXPECT_TRUE(fresh->DisplayingAdOfType(AdType::VideoReward));
        EXPECT_FALSE(fresh->HasAdOfType(AdType::VideoReward, std::nullopt));
        for (std::size_t i = 0; i < row.reports.size(); ++i) {
            // Nothing may reach the caller before the last report. For rewarded, completed,
            // closed, the first two reports have each been given time to be delivered by now, and
            // the list must still be empty.
            if (i + 1 == row.reports.size()) {
                EXPECT_EQ(seen.Sorted(), row.beforeLast);
            }
            switch (row.reports[i]) {
                case 'r':
                    net.RewardVideo("coins", 5);
                    break;
                case 'c':
                    net.CompleteVideo();
                    break;
                case 'x':
                    net.CloseVideo();
                    break;
                case 'f':
                    net.FailVideo("No fill");
                    break;
            }
            // A close starts the hand-over of the outcome. Stepping the engine after it would
            // finish the display, and in the row completed, closed, rewarded the reward would come
            // too late.
            if (row.reports[i] != 'x') Deliver();  // a late reward must still find its handler
        }
        Deliver();
        EXPECT_EQ(seen.Sorted(), row.atEnd);
        EXPECT_TRUE(seen.AllOnMainThread());
        EXPECT_EQ(fresh->DisplayingAdOfType(AdType::VideoReward), !row.leavesDisplayed);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Reports that come within one hand-over (0.02 s) of each other: the first that ends the display is its
// one outcome.
TEST_F(AdMobAdvertPlatformTest, ARewardedDisplayEndsOnceWhateverFollows) {
    // Each row sends more than one report that could end the display. The outcome follows the
    // first of them: failed, then closed gives the error and no "cancelled" after it.
    const RewardRow rows[] = {
        {"closed twice", {'x', 'x'}, {}, {"cancelled"}, true},
        {"failed, then closed", {'f', 'x'}, {}, {"error:rewardedBasedVideoAd failed to load"}, true},
        {"closed, then failed", {'x', 'f'}, {}, {"cancelled"}, true},
        {"completed, closed, failed", {'c', 'x', 'f'}, {}, {"watched"}, true},
    };
    for (const RewardRow& row : rows) {
        SCOPED_TRACE(row.name);
        adapter = std::make_shared<AdMobAdvertPlatform>();
        adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        Load(AdType::VideoReward);
        Calls seen;
        adapter->DisplayAd(AdType::VideoReward, seen.Named("watched"), seen.Named("cancelled"),
                           seen.Error("error"), seen.Reward("reward"), std::nullopt);
        // The engine is not stepped between the reports, so the later ones arrive while the first
        // outcome is still waiting for its timer.
        for (char report : row.reports) {
            if (report == 'x') net.CloseVideo();
            if (report == 'f') net.FailVideo("No fill");
            if (report == 'c') net.CompleteVideo();
        }
        Deliver();
        EXPECT_EQ(seen.Sorted(), row.atEnd);
        EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::VideoReward));
    }
}

// A failed display is over: the next rewarded video shows, rather than being refused as "already being
// displayed" for the rest of the session.
TEST_F(AdMobAdvertPlatformTest, AFailedRewardedDisplayLeavesTheDisplayedSet) {
    Load(AdType::VideoReward);
    adapter->DisplayAd(AdType::VideoReward, {}, {}, calls.Error("error"), {}, std::nullopt);
    net.FailVideo("No fill");
    // The kind leaves the set at the report itself, before the error callback has been delivered,
    // so a caller may show another video from inside that callback.
    EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::VideoReward));
    Deliver();
    // A second full round on the same adapter. It ends in "cancelled" only if the second DisplayAd
    // was accepted.
    Load(AdType::VideoReward);
    adapter->DisplayAd(AdType::VideoReward, {}, calls.Named("cancelled"), {}, {}, std::nullopt);
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::VideoReward));
    net.CloseVideo();
    Deliver();
    EXPECT_EQ(calls.InOrder(),
              (std::vector<std::string>{"loaded", "error:rewardedBasedVideoAd failed to load", "loaded",
                                        "cancelled"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The shared video raises one failed-to-load event for every load. A load of the next video that fails
// while one is on screen is that load's failure, not the display's, whichever subscribed first.
TEST_F(AdMobAdvertPlatformTest, ALoadFailureOfTheNextVideoLeavesTheOneOnScreenAlone) {
    // Both orders are tried because handlers run in the order they subscribed: in one round the
    // request's handler hears the failure first, in the other the display's.
    for (const bool requestedFirst : {true, false}) {
        SCOPED_TRACE(requestedFirst ? "requested before the display" : "requested during the display");
        adapter = std::make_shared<AdMobAdvertPlatform>();
        adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        Load(AdType::VideoReward);
        Calls seen;
        auto request = [&] {
            adapter->RequestAd(AdType::VideoReward, seen.Named("next loaded"), seen.Error("next failed"),
                               std::nullopt);
        };
        if (requestedFirst) request();
        adapter->DisplayAd(AdType::VideoReward, seen.Named("watched"), seen.Named("cancelled"),
                           seen.Error("error"), seen.Reward("reward"), std::nullopt);
        if (!requestedFirst) request();
        // This ends a load, unlike FailVideo, which the other tests use to fail the video being
        // shown. The adapter has to tell the two apart although both raise the same event.
        ASSERT_TRUE(net.FinishLoad(AdFormat::RewardedVideo, std::string("No fill")));
        Deliver();
        // Only the request hears of it; an "error" entry here would mean that the display had been
        // ended by someone else's load.
        EXPECT_EQ(seen.InOrder(), std::vector<std::string>{"next failed:No fill"});
        EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::VideoReward));
        // The display must still be whole: its reward and its completion go through as if no load
        // had failed in between.
        net.RewardVideo("coins", 5);
        net.CompleteVideo();
        net.CloseVideo();
        Deliver();
        EXPECT_EQ(seen.Sorted(),
                  (std::vector<std::string>{"next failed:No fill", "reward:coins:5", "watched"}));
        EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::VideoReward));
    }
}

TEST_F(AdMobAdvertPlatformTest, AClosedInterstitialIsDestroyedAndTheNextRequestMakesANewOne) {
    Load(AdType::Interstitial);
    // After a fill the provider name is the class name of the mediation adapter that served the
    // advert.
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::Interstitial),
              AdNetwork::MediationAdapter::ClassName);
    adapter->DisplayAd(AdType::Interstitial, calls.Named("closed"), calls.Named("cancelled"),
                       calls.Error("error"), calls.Reward("reward"), std::nullopt);
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::Interstitial));
    // Time passes with the advert on screen, to show that the display callback waits for the close
    // and does not run when the advert opens.
    Deliver();
    EXPECT_TRUE(calls.Sorted() == std::vector<std::string>{"loaded"});
    ASSERT_TRUE(net.CloseInterstitial());
    // Both sets are checked before the engine steps: they are already clear at the close, while
    // "closed" is still on its way to the caller.
    EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::Interstitial));
    EXPECT_FALSE(adapter->HasAdOfType(AdType::Interstitial, std::nullopt));
    Deliver();
    EXPECT_EQ(calls.InOrder(), (std::vector<std::string>{"loaded", "closed"}));
    // A new interstitial object has served nothing yet.
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::Interstitial), std::string());
}

// Loaded state belongs to the interstitial object, and a close destroys that object. A load that
// filled it while it was on screen must therefore not survive as a loaded advert.
TEST_F(AdMobAdvertPlatformTest, ALoadThatEndsOnTheInterstitialOnScreenLeavesWithItsClose) {
    Load(AdType::Interstitial);
    // A second load of the same object, still under way when that object goes on screen.
    adapter->RequestAd(AdType::Interstitial, calls.Named("loaded again"), calls.Error("failed"),
                       std::nullopt);
    adapter->DisplayAd(AdType::Interstitial, calls.Named("closed"), {}, calls.Error("error"), {},
                       std::nullopt);
    ASSERT_TRUE(net.FinishLoad(AdFormat::Interstitial));
    // DisplayAd had taken the kind out of the loaded set and this second load has put it back, so
    // for a while it is both displayed and loaded.
    EXPECT_TRUE(adapter->HasAdOfType(AdType::Interstitial, std::nullopt));
    ASSERT_TRUE(net.CloseInterstitial());
    Deliver();
    // The close destroyed the object that load filled: nothing is loaded, so nothing is shown in vain.
    EXPECT_FALSE(adapter->HasAdOfType(AdType::Interstitial, std::nullopt));
    EXPECT_FALSE(adapter->IsAdOfTypeRequested(AdType::Interstitial, std::nullopt));
    // A further round shows that the next request works on a new object and that its display ends
    // in the normal way.
    Load(AdType::Interstitial);
    adapter->DisplayAd(AdType::Interstitial, calls.Named("closed"), {}, calls.Error("error"), {},
                       std::nullopt);
    ASSERT_TRUE(net.CloseInterstitial());
    Deliver();
    EXPECT_EQ(calls.InOrder(),
              (std::vector<std::string>{"loaded", "loaded again", "closed", "loaded", "closed"}));
}

TEST_F(AdMobAdvertPlatformTest, ALoadStillUnderWayOnTheInterstitialOnScreenFailsWithItsClose) {
    Load(AdType::Interstitial);
    // Loading again what is loaded (as RequestAndDisplayAd does), then showing it before that load ends.
    adapter->RequestAndDisplayAd(AdType::Interstitial, calls.Named("watched"), {}, calls.Error("failed"), {},
                                 std::nullopt);
    adapter->DisplayAd(AdType::Interstitial, calls.Named("closed"), {}, calls.Error("error"), {},
                       std::nullopt);
    // Destroys the object while its load is still pending, so the adapter itself has to fail that
    // load: no event will come for it.
    ASSERT_TRUE(net.CloseInterstitial());
    ASSERT_TRUE(net.FinishLoad(AdFormat::Interstitial));  // the closed object reports nothing
    Deliver();
    // The display and the load under way each have their one outcome, in the same frame.
    const std::vector<std::string> seen = calls.Sorted();
    // One entry each from the first load, from the display and from the load cut short. Sorted,
    // they stand as closed, failed, loaded.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "closed");
    // Only the prefix is checked, so the wording of the failure is free to change.
    EXPECT_EQ(seen[1].rfind("failed:", 0), 0u) << seen[1];
    EXPECT_EQ(seen[2], "loaded");
    EXPECT_FALSE(adapter->IsAdOfTypeRequested(AdType::Interstitial, std::nullopt));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The advert already loaded is not shown at once: the call goes back to the network, and the
// display starts from that load's callback. The kind is therefore on screen only after the engine
// has stepped, and the caller hears nothing until the close.
TEST_F(AdMobAdvertPlatformTest, RequestAndDisplayLoadsAgainEvenWhenLoadedAndThenShows) {
    Load(AdType::Interstitial);
    adapter->RequestAndDisplayAd(AdType::Interstitial, calls.Named("watched"), {}, calls.Error("failed"), {},
                                 std::nullopt);
    EXPECT_TRUE(adapter->IsAdOfTypeRequested(AdType::Interstitial, std::nullopt));
    ASSERT_TRUE(net.FinishLoad(AdFormat::Interstitial));
    // The first advert is still in the loaded set when the second load ends, which the handler
    // logs as an error without stopping the display.
    EXPECT_EQ(log.Count(LogLevel::Error, "Interstitial advert finished loading with one already in use"), 1);
    Deliver();
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::Interstitial));
    ASSERT_TRUE(net.CloseInterstitial());
    Deliver();
    EXPECT_EQ(calls.InOrder(), (std::vector<std::string>{"loaded", "watched"}));
}

// The load of RequestAndDisplayAd lands while an advert of its kind is on screen: the caller hears a
// failure, and the advert just loaded stays loaded for a later display.
TEST_F(AdMobAdvertPlatformTest, RequestAndDisplayWhileOneOfTheKindShowsFails) {
    for (AdType kind : {AdType::Interstitial, AdType::VideoReward}) {
        SCOPED_TRACE(ToString(kind));
        adapter = std::make_shared<AdMobAdvertPlatform>();
        adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        Load(kind);
        // Puts one of the kind on screen with no callbacks, so what arrives in `seen` comes from
        // the combined call alone.
        adapter->DisplayAd(kind, {}, {}, {}, {}, std::nullopt);
        Calls seen;
        adapter->RequestAndDisplayAd(kind, seen.Named("watched"), seen.Named("cancelled"),
                                     seen.Error("failed"), {}, std::nullopt);
        ASSERT_TRUE(net.FinishLoad(FormatOf(kind)));
        Deliver();
        EXPECT_EQ(seen.InOrder(), std::vector<std::string>{"failed:Ad of type: " + ToString(kind) +
                                                           ": is already being displayed"});
        // The refused display leaves the loaded set as it was, so the new advert can be shown once
        // the current one has closed.
        EXPECT_TRUE(adapter->HasAdOfType(kind, std::nullopt));
    }
}

// One wrong call, the state it is made from, and the error it must raise. `setUp` gets the fixture
// because it needs Load; `call` gets only the adapter.
struct ErrorCase {
    const char* name;
    std::function<void(AdMobAdvertPlatformTest&)> setUp;
    std::function<void(AdMobAdvertPlatform&)> call;
    bool notImplemented;
    std::string message;
};

TEST_F(AdMobAdvertPlatformTest, MisuseRaisesTheFixedErrors) {
    // Puts an interstitial on screen. Hiding or closing it then gets past the check that something
    // is displayed and reaches the error for an unsupported kind.
    auto show = [](AdMobAdvertPlatformTest& t) {
        t.Load(AdType::Interstitial);
        t.adapter->DisplayAd(AdType::Interstitial, {}, {}, {}, {}, std::nullopt);
    };
    auto nothing = [](AdMobAdvertPlatformTest&) {};
    // A call that comes at the wrong moment raises InvalidOperationError; a kind the adapter
    // cannot handle raises NotImplementedError. Values outside the enum are named by their number,
    // as in "Adverts of type: 7".
    const ErrorCase cases[] = {
        {"display unloaded", nothing,
         [](AdMobAdvertPlatform& a) { a.DisplayAd(AdType::Interstitial, {}, {}, {}, {}, std::nullopt); },
         false, "Ad type of: Interstitial: has not been loaded"},
        {"display banner without one", nothing,
         [](AdMobAdvertPlatform& a) { a.DisplayAd(AdType::Banner, {}, {}, {}, {}, std::nullopt); }, false,
         "Not currently displaying an advert of type: Banner"},
        {"hide nothing", nothing, [](AdMobAdvertPlatform& a) { a.HideAd(AdType::Interstitial, true); }, false,
         "Not currently displaying an advert of type: Interstitial"},
        {"close nothing", nothing, [](AdMobAdvertPlatform& a) { a.CloseAd(AdType::VideoReward); }, false,
         "Not currently displaying an advert of type: VideoReward"},
        {"request and display banner", nothing,
         [](AdMobAdvertPlatform& a) { a.RequestAndDisplayAd(AdType::Banner, {}, {}, {}, {}, std::nullopt); },
         false,
         "Banner ads are loaded and displayed with RequestAd. Use HideAd(true/false) to hide and show them."},
        {"request unknown kind", nothing,
         [](AdMobAdvertPlatform& a) { a.RequestAd(static_cast<AdType>(7), {}, {}, std::nullopt); }, true,
         "Adverts of type: 7: are not yet supported"},
        {"hide interstitial on screen", show,
         [](AdMobAdvertPlatform& a) { a.HideAd(AdType::Interstitial, true); }, true,
         "Hide/show not yet supported on ads of type: Interstitial"},
        {"close interstitial on screen", show,
         [](AdMobAdvertPlatform& a) { a.CloseAd(AdType::Interstitial); }, true,
         "Closing not supported on ads of type: Interstitial"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        adapter = std::make_shared<AdMobAdvertPlatform>();
        adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");
        c.setUp(*this);
        try {
            // The errors are thrown by the call itself and not passed to a callback, so no engine
            // step is needed.
            c.call(*adapter);
            ADD_FAILURE() << "no error";
        } catch (const NotImplementedError& e) {
            EXPECT_TRUE(c.notImplemented);
            EXPECT_EQ(e.what(), c.message);
        } catch (const Keld::InvalidOperationError& e) {
            EXPECT_FALSE(c.notImplemented);
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The closed interstitial left the set before the error.
    EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::Interstitial));
}

TEST_F(AdMobAdvertPlatformTest, AnUnknownKindIsMarkedRequestedBeforeItsError) {
    EXPECT_THROW(adapter->RequestAd(static_cast<AdType>(7), {}, {}, std::nullopt), NotImplementedError);
    EXPECT_TRUE(adapter->IsAdOfTypeRequested(static_cast<AdType>(7), std::nullopt));
}

// Hidden and displayed are separate sets: a hidden banner still counts as displayed, and neither
// hiding twice nor showing one that is not hidden upsets the sets.
TEST_F(AdMobAdvertPlatformTest, BannerHidesShowsAndClosesByTheSets) {
    Load(AdType::Banner);
    adapter->HideAd(AdType::Banner, true);
    adapter->HideAd(AdType::Banner, true);
    EXPECT_TRUE(adapter->HidingAdOfType(AdType::Banner));
    adapter->HideAd(AdType::Banner, false);
    EXPECT_FALSE(adapter->HidingAdOfType(AdType::Banner));  // one entry, removed once
    adapter->HideAd(AdType::Banner, false);                 // not hidden: shows, changes nothing else
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::Banner));
    // Counted before the third hide below, so the two calls at the top are the only ones; the
    // repeated hide is logged even though it changes no set.
    EXPECT_EQ(log.Count(LogLevel::Info, "HideAd: Banner: true"), 2);

    adapter->HideAd(AdType::Banner, true);
    adapter->CloseAd(AdType::Banner);
    EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::Banner));
    EXPECT_TRUE(adapter->HidingAdOfType(AdType::Banner));  // closing leaves the hidden set alone
    EXPECT_EQ(log.Count(LogLevel::Info, "CloseAd: Banner"), 1);
    // The closed view is gone: the next one has served nothing, and shows once loaded.
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::Banner), std::string());
    // Loading puts the banner in the displayed set and leaves the hidden set alone, so the entry
    // from the earlier hide is still there afterwards.
    Load(AdType::Banner);
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::Banner));
    EXPECT_TRUE(adapter->HidingAdOfType(AdType::Banner));
}

TEST_F(AdMobAdvertPlatformTest, ABannerLoadUnderWayWhenTheBannerClosesEndsAsFailed) {
    Load(AdType::Banner);
    // Banners are loaded again at every refresh of the pre-load; this one is still under way.
    adapter->RequestAd(AdType::Banner, calls.Named("loaded again"), calls.Error("failed"), std::nullopt);
    // Closing destroys the view the load was running on, so the pending request has to be failed
    // here; otherwise the kind would stay marked as requested.
    adapter->CloseAd(AdType::Banner);
    ASSERT_TRUE(net.FinishLoad(AdFormat::Banner));  // the closed view reports nothing
    Deliver();
    // The request has its one outcome, and the kind is free to be requested again.
    EXPECT_FALSE(adapter->IsAdOfTypeRequested(AdType::Banner, std::nullopt));
    // The first entry is the "loaded" of the opening round, the second the failure of the load cut
    // short.
    ASSERT_EQ(calls.InOrder().size(), 2u);
    EXPECT_EQ(calls.InOrder()[1].rfind("failed:", 0), 0u) << calls.InOrder()[1];
    EXPECT_FALSE(adapter->DisplayingAdOfType(AdType::Banner));
    Load(AdType::Banner);
    EXPECT_TRUE(adapter->DisplayingAdOfType(AdType::Banner));
    EXPECT_EQ(calls.InOrder().back(), "loaded");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdMobAdvertPlatformTest, BannerPositionRoundTripsByNameAndStartsAtBottom) {
    EXPECT_EQ(adapter->GetBannerPosition(), BannerPosition::Bottom);
    // Bottom is also the starting value, so the setter's effect first shows at the second
    // position, Top.
    for (BannerPosition p : {BannerPosition::Bottom, BannerPosition::Top, BannerPosition::BottomLeft,
                             BannerPosition::BottomRight, BannerPosition::TopLeft, BannerPosition::TopRight,
                             BannerPosition::Center}) {
        adapter->SetBannerPosition(p);
        EXPECT_EQ(adapter->GetBannerPosition(), p) << ToString(p);
    }
}

// Before a fill an interstitial and a banner answer with an empty string and a rewarded video with
// no value at all, so callers have to tell the two apart. An unknown kind gets an empty string
// here, where RequestAd throws for one.
TEST_F(AdMobAdvertPlatformTest, ProviderNamesBeforeAnyFill) {
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::Interstitial), std::string());
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::Banner), std::string());
    EXPECT_EQ(adapter->GetCurrentAdProviderName(AdType::VideoReward), std::nullopt);
    EXPECT_EQ(adapter->GetCurrentAdProviderName(static_cast<AdType>(9)), std::string());
}

}  // namespace
