/*
 * Runs the static AdvertController inside a headless engine and compares what callers and event
 * lists hear with what a scripted ad network or an editor placeholder did. A network test builds
 * Started, calls Ready, ends loads through Net() and then steps frames so that the reports reach
 * the controller's callbacks. With the editor option set, DummyAd overlays take the network's
 * place and the tests press their buttons instead. The network instance and the controller's
 * action lists are reached statically, so both must be set up in order: the network before the
 * engine starts, the subscriptions before the event they are to catch.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/adverts/AdvertController.h"
#include "framework/adverts/DummyAd.h"
#include "framework/adverts/DummyAdTemplate.h"
#include "framework/core/InvalidOperationError.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "tests/framework/adverts/AdvertTestSupport.h"

using namespace Keld::Adverts;
using AdNetwork::AdFormat;
using AdvertTest::Calls;
using Engine::LogLevel;

namespace {

AdNetwork::AdService& Net() {
    return AdNetwork::AdService::Instance();
}

// Scene 0 has no name, so the first valid scene ("Game") loads only when the test asks for it.
Engine::BuildList UnnamedThenGame() {
    Engine::BuildList list;
    list.Add("", [](Engine::Scene&) {});
    // Second in the list, so it has build index 1, the number the test passes to LoadScene.
    list.Add("Game", [](Engine::Scene&) {});
    return list;
}

// Starts the engine on a scripted network: the advert controller initialises at start-up.
struct Started {
    // The comma expression in the initialiser runs UseScriptedNetwork before the engine is
    // constructed. The order matters because the controller initialises during engine start-up and
    // has to find the scripted network by then.
    explicit Started(Engine::BuildList list = AdvertTest::GameScene(),
                     TestSupport::HeadlessEngine::Options options = {})
        : engine((AdvertTest::UseScriptedNetwork(), std::move(list)), options) {
        engine.Step(1);
    }
    // The ready report, handed to the main thread for the next frame.
    void Ready() {
        // A failed ASSERT here returns from Ready alone; the calling test carries on, so its later
        // expectations may fail as well. Look at this failure first.
        ASSERT_EQ(Net().ReportReady(), 1);
        engine.Step(1);
    }
    // Counts frames rather than seconds: it gives reports time to be handed over without bringing
    // a ten-second retry due.
    void Deliver() { engine.Step(3); }
    // Owned by value, so the engine shuts down when Started goes out of scope. The shutdown test
    // relies on this to end a display.
    TestSupport::HeadlessEngine engine;
};

// A resources folder holding only the given AdvertSettings asset (or none).
struct Resources {
    // A null pointer leaves the Keld folder empty, which is the case of no settings at all. The
    // stream is a temporary, so the file is flushed and closed before the constructor returns and
    // an engine can read it.
    explicit Resources(const char* advertSettings) {
        std::filesystem::create_directories(dir.Path() / "Keld");
        if (advertSettings) std::ofstream(dir.Path() / "Keld" / "AdvertSettings.json") << advertSettings;
    }
    // The editor flag selects placeholder mode; left at false, the scripted network serves the
    // adverts.
    TestSupport::HeadlessEngine::Options Options(bool editor = false) const {
        TestSupport::HeadlessEngine::Options o;
        o.resourceDirectory = dir.Path();
        o.editor = editor;
        return o;
    }
    // Exists as long as this object does. Tests declare Resources before Started, and since locals
    // are destroyed in reverse order the engine is gone before its folder is.
    TestSupport::TempDirectory dir;
};

TEST(AdvertControllerTest, ReadyBeforeTheFirstSceneRefreshesATenthOfASecondAfterTheScene) {
    Started s(UnnamedThenGame());
    int raised = 0;
    AdvertController::InitializeCompleteAction.Add([&] { ++raised; });
    // The unnamed scene does not count as a valid one, so the report finds only half of what a
    // refresh needs: it raises the list but requests nothing.
    s.Ready();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(AdvertController::IsInitialized());
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);  // no refresh at the report

    Engine::SceneManager::LoadScene(1);
    s.engine.Step(1);
    // The two steps lie on either side of the tenth of a second: about 0.08 s after the scene
    // nothing is pending, and at about 0.13 s the request has been made.
    s.engine.StepSeconds(0.08f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);
    s.engine.StepSeconds(0.05f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
    EXPECT_TRUE(AdvertController::IsAdOfTypeRequested(AdType::Interstitial));
    // The scene load triggered the refresh but did not raise the initialise list a second time.
    EXPECT_EQ(raised, 1);
}

TEST(AdvertControllerTest, SceneBeforeReadyRefreshesInsideTheReportBeforeItsList) {
    Started s;
    // Ten frames with a valid scene but no ready report: the scene alone must not start a request.
    s.engine.Step(10);
    EXPECT_FALSE(AdvertController::IsInitialized());
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);
    // Neither 0 nor 1, so a list that is not raised at all can be told from one raised before the
    // refresh.
    std::size_t pendingWhenRaised = 99;
    AdvertController::InitializeCompleteAction.Add(
        [&] { pendingWhenRaised = Net().PendingLoads(AdFormat::Interstitial); });
    s.Ready();
    EXPECT_EQ(pendingWhenRaised, 1u);
    // Well past the tenth of a second that a scene-driven refresh would wait, so a second trigger
    // would have shown up as another pending load.
    s.engine.StepSeconds(1.0f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);  // one trigger only
}

TEST(AdvertControllerTest, AFailedPreloadIsRetriedAfterTenSecondsUntilItLoads) {
    Started s;
    s.Ready();
    // Created after start-up, so the counts at the end cover only the failures and retries: a
    // missing fill is routine and must log neither a warning nor an error.
    TestSupport::LogCapture log;
    // Two rounds show that a failed retry sets up the next one, not just that the first failure
    // does.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // FinishLoad with a message ends the load as failed, and without one as loaded. Each round
        // then checks at 9.9 s, when nothing is pending, and at 10.1 s, when the retry is.
        ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial, std::string("No fill")));
        s.engine.StepSeconds(9.9f);
        EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);
        s.engine.StepSeconds(0.2f);
        EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
    }
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    s.Deliver();
    EXPECT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    // Longer than a whole retry period: after a successful load no timer is left to ask again.
    s.engine.StepSeconds(11.0f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(AdvertControllerTest, ARetryPendingAcrossASceneReloadStillHappens) {
    Started s;
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial, std::string("No fill")));
    s.engine.StepSeconds(5.0f);
    Engine::SceneManager::LoadScene(0);  // the restart of every game
    // 5.0 s before the load and 5.1 s after it make 10.1 s, just past the ten. A timer restarted
    // by the scene load would have run only 5.1 s by now.
    s.engine.StepSeconds(5.1f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
}

TEST(AdvertControllerTest, DisplayWithoutAnAdvertOnlyReportsTheError) {
    Started s;
    Calls calls;
    // Counts the start and the failed list together. A display that finds no advert has not begun,
    // so it raises neither, and the caller's error callback is the one to hear of it.
    int lists = 0;
    AdvertController::AdDisplayStartAction.Add([&](const AdvertController::DisplayInfo&) { ++lists; });
    AdvertController::AdDisplayFailedAction.Add([&](const AdvertController::DisplayInfo&) { ++lists; });
    AdvertController::DisplayAd(AdType::Interstitial, calls.Named("watched"), calls.Named("cancelled"),
                                calls.Error("error"));
    AdvertController::DisplayAd(AdType::Banner, {}, {}, calls.Error("error"));
    s.Deliver();
    EXPECT_EQ(calls.InOrder(),
              (std::vector<std::string>{"error:No ad cached: Interstitial", "error:No ad cached: Banner"}));
    EXPECT_EQ(lists, 0);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);  // not initialised, and no refresh either
}

TEST(AdvertControllerTest, ACompletedDisplayCallsTheCallerThenTheListThenRefreshes) {
    Started s;
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    s.Deliver();
    std::vector<std::string> order;
    // Keeps the handle from the start list so that the complete list can compare its own against
    // it. Code that ties a start to its end may rely on the two being equal.
    AdvertController::DisplayInfo started;
    AdvertController::AdDisplayStartAction.Add([&](const AdvertController::DisplayInfo& info) {
        started = info;
        order.push_back("start");
    });
    AdvertController::AdDisplayCompleteAction.Add([&](const AdvertController::DisplayInfo& info) {
        EXPECT_EQ(info, started);  // the same instance throughout the display
        // Records the pending loads at the moment the list runs. The value 0 here and 1 at the end
        // of the test place the refresh after the list, not before it.
        order.push_back("complete list, pending " +
                        std::to_string(Net().PendingLoads(AdFormat::Interstitial)));
    });
    AdvertController::DisplayAd(
        AdType::Interstitial, [&] { order.push_back("watched"); }, {}, {}, {}, "level-end");
    // No frame has been stepped since DisplayAd, so the start list was raised inside that call.
    ASSERT_TRUE(started);
    EXPECT_EQ(started->AdType, AdType::Interstitial);
    EXPECT_EQ(started->PlacementTag, "level-end");
    // Closing an interstitial counts as having watched it: the caller gets the watched callback,
    // not the cancelled one.
    ASSERT_TRUE(Net().CloseInterstitial());
    s.Deliver();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "watched", "complete list, pending 0"}));
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
}

TEST(AdvertControllerTest, AnAdapterErrorPassesThroughAfterTheStartList) {
    Started s;
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    s.Deliver();
    AdvertController::DisplayAd(AdType::Interstitial);
    // A second interstitial loaded while the first is on screen: the adapter refuses to show it.
    AdvertController::RequestAd(AdType::Interstitial, {}, {});
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    s.Deliver();
    int started = 0;
    // Subscribed after the first display, so it counts the refused second one alone.
    AdvertController::AdDisplayStartAction.Add([&](const AdvertController::DisplayInfo&) { ++started; });
    Calls calls;
    try {
        AdvertController::DisplayAd(AdType::Interstitial, calls.Named("watched"), calls.Named("cancelled"),
                                    calls.Error("error"));
        FAIL() << "no error";
    } catch (const Keld::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Ad of type: Interstitial: is already being displayed");
    }
    s.Deliver();
    // The start list runs before the adapter is asked, so it has been raised even though nothing
    // was shown. The exception is the only sign of the refusal; the caller's three callbacks stay
    // silent, and a caller that waits for them must catch it.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(calls.InOrder().empty());
    EXPECT_THROW(AdvertController::HideAd(AdType::Banner), Keld::InvalidOperationError);
}

TEST(AdvertControllerTest, ProviderNamesAreCutToThirtyTwoCharacters) {
    Started s;
    EXPECT_EQ(AdvertController::GetCurrentAdProviderName(AdType::VideoReward),
              "Unknown");                                                             // answered nothing
    EXPECT_EQ(AdvertController::GetCurrentAdProviderName(AdType::Interstitial), "");  // empty stays empty
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    const std::string full = AdNetwork::MediationAdapter::ClassName;
    // Guards the next check: with a name of 32 characters or fewer, substr would return it whole
    // and the comparison would say nothing about the cut.
    ASSERT_GT(full.size(), 32u);
    EXPECT_EQ(AdvertController::GetCurrentAdProviderName(AdType::Interstitial), full.substr(0, 32));
}

TEST(AdvertControllerTest, WithoutSettingsStartUpStopsWithAWarning) {
    Resources resources(nullptr);
    // Starts before the engine does, because the warning is logged during start-up.
    TestSupport::LogCapture log;
    Started s(AdvertTest::GameScene(), resources.Options());
    EXPECT_EQ(log.Count(LogLevel::Warning, "No AdvertSettings found. Create settings through the Keld menu"),
              1);
    Calls calls;
    // Without a platform the request fails through its error callback within the call, with no
    // frame stepped, and the query after it answers false instead of throwing.
    AdvertController::RequestAd(AdType::Interstitial, calls.Named("loaded"), calls.Error("failed"));
    EXPECT_FALSE(AdvertController::HasAdOfType(AdType::Interstitial));
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"failed:Advert system has no advert platform"});
}

// A banner never counts as loaded, so it is requested again at every refresh, except while one is on
// screen: a second load into the banner view on screen would only replace it.
TEST(AdvertControllerTest, ABannerInThePreloadListIsRequestedAgainWhenNoneIsOnScreen) {
    Resources resources(R"({"autoCacheTypes": ["Banner", "Interstitial"]})");
    Started s(AdvertTest::GameScene(), resources.Options());
    s.Ready();
    EXPECT_EQ(Net().PendingLoads(AdFormat::Banner), 1u);
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Banner, std::string("No fill")));
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    s.engine.StepSeconds(10.2f);  // the banner's retry
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Banner));
    s.Deliver();
    // Nobody called DisplayAd: a banner goes on screen by itself once its load finishes. It still
    // does not count as cached, so the explicit display below reports an error.
    EXPECT_TRUE(AdvertController::DisplayingAdOfType(AdType::Banner));
    Calls calls;
    AdvertController::DisplayAd(AdType::Banner, {}, {}, calls.Error("error"));
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"error:No ad cached: Banner"});
    AdvertController::DisplayAd(AdType::Interstitial);
    // The end of the interstitial refreshes the whole preload list. The interstitial is requested
    // again, while the banner is passed over because one is showing.
    ASSERT_TRUE(Net().CloseInterstitial());
    s.Deliver();
    EXPECT_EQ(Net().PendingLoads(AdFormat::Banner), 0u);  // the one on screen stays
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
    AdvertController::CloseAd(AdType::Banner);
    // This failure is there to start a retry timer. When it comes due, the refresh covers every
    // listed kind, so the banner closed just before is requested along with the interstitial.
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial, std::string("No fill")));
    s.engine.StepSeconds(10.2f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Banner), 1u);
}

// While a rewarded video shows, the pre-load asks for no other: a failure of that load would be taken for
// the display's, and the video watched and its reward lost.
TEST(AdvertControllerTest, APreloadWaitsWhileAnAdvertOfItsKindIsOnScreen) {
    Resources resources(R"({"autoCacheTypes": ["Interstitial", "VideoReward"]})");
    Started s(AdvertTest::GameScene(), resources.Options());
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::RewardedVideo));
    // Leaves a ten-second retry running into the video display, so that a refresh comes due while
    // the video is on screen.
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial, std::string("No fill")));
    s.Deliver();
    Calls calls;
    int failedLists = 0;
    AdvertController::AdDisplayFailedAction.Add([&](const auto&) { ++failedLists; });
    AdvertController::DisplayAd(AdType::VideoReward, calls.Named("watched"), calls.Named("cancelled"),
                                calls.Error("error"), calls.Reward("reward"));
    s.engine.StepSeconds(10.2f);  // the interstitial's retry refreshes the pre-load
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 1u);
    EXPECT_EQ(Net().PendingLoads(AdFormat::RewardedVideo), 0u);
    // Entered only if the expectation above has failed. It then fails the surplus load, so that
    // the checks below show what such a load does to the display.
    if (Net().PendingLoads(AdFormat::RewardedVideo) > 0) {
        ASSERT_TRUE(Net().FinishLoad(AdFormat::RewardedVideo, std::string("No fill")));
        s.Deliver();
    }
    EXPECT_TRUE(AdvertController::DisplayingAdOfType(AdType::VideoReward));
    Net().RewardVideo("coins", 5);
    Net().CompleteVideo();
    Net().CloseVideo();
    s.Deliver();
    // Compared sorted, so the test does not fix whether the reward or the watched callback comes
    // first.
    EXPECT_EQ(calls.Sorted(), (std::vector<std::string>{"reward:coins:5", "watched"}));
    EXPECT_EQ(failedLists, 0);
    EXPECT_FALSE(AdvertController::DisplayingAdOfType(AdType::VideoReward));
    EXPECT_EQ(Net().PendingLoads(AdFormat::RewardedVideo), 1u);  // the next one, after the display
}

// One display, one outcome: reports that come close together raise one list, the first.
TEST(AdvertControllerTest, ARewardedDisplayFailedAndClosedAtOnceRaisesOneList) {
    Resources resources(R"({"autoCacheTypes": ["VideoReward"]})");
    Started s(AdvertTest::GameScene(), resources.Options());
    s.Ready();
    ASSERT_TRUE(Net().FinishLoad(AdFormat::RewardedVideo));
    s.Deliver();
    Calls calls;
    // Named returns a callback that is called on the spot, which puts list events and caller
    // callbacks into one common record whose order can be checked.
    AdvertController::AdDisplayCompleteAction.Add([&](const auto&) { calls.Named("list:complete")(); });
    AdvertController::AdDisplayCancelledByUserAction.Add(
        [&](const auto&) { calls.Named("list:cancelled")(); });
    AdvertController::AdDisplayFailedAction.Add([&](const auto&) { calls.Named("list:failed")(); });
    AdvertController::DisplayAd(AdType::VideoReward, calls.Named("watched"), calls.Named("cancelled"),
                                calls.Error("error"));
    // The network's own message does not reach the caller, who gets the controller's fixed text
    // instead. No frame is stepped before the close, so both reports are under way together and
    // the failure, being first, decides the outcome.
    Net().FailVideo("No fill");
    Net().CloseVideo();  // within the hand-over of the failure
    s.Deliver();
    EXPECT_EQ(calls.InOrder(),
              (std::vector<std::string>{"error:rewardedBasedVideoAd failed to load", "list:failed"}));
}

// Placeholder mode: inside the editor the controller serves with DummyAd copies.
Engine::GameObject* FindPlaceholder() {
    // Objects already marked for destruction stay in the scene until the end of the frame.
    // Skipping them keeps an overlay that has ended from being found in place of a newer one shown
    // in the same frame. Returns null when no live placeholder is left.
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->GetComponent<DummyAd>() && !root->IsDestroyPending()) return root;
    }
    return nullptr;
}

TEST(AdvertControllerTest, PlaceholderRequestsCountForEveryKindUntilOneDisplay) {
    TestSupport::HeadlessEngine::Options editor;
    editor.editor = true;
    Started s(AdvertTest::GameScene(), editor);
    s.Ready();
    s.engine.StepSeconds(0.2f);
    EXPECT_EQ(Net().PendingLoads(AdFormat::Interstitial), 0u);  // the network is not involved
    // A single placeholder request stands for all three kinds, so one refresh is enough for each
    // of them to be available.
    for (AdType kind : {AdType::Interstitial, AdType::VideoReward, AdType::Banner}) {
        EXPECT_TRUE(AdvertController::HasAdOfType(kind)) << ToString(kind);
    }
    struct Press {
        const char* name;
        const char* button;
        // What this one press adds to the record: the caller's callback first, then the matching
        // list.
        std::vector<std::string> expected;
    };
    const Press presses[] = {
        {"complete", DummyAdTemplate::CompleteButton, {"watched", "list:complete"}},
        {"close early", DummyAdTemplate::CloseEarlyButton, {"cancelled", "list:cancelled"}},
        {"fail", DummyAdTemplate::FailButton, {"error:Dummy Ad Failed", "list:failed"}},
    };
    Calls calls;
    AdvertController::AdDisplayCompleteAction.Add([&](const auto&) { calls.Named("list:complete")(); });
    AdvertController::AdDisplayCancelledByUserAction.Add(
        [&](const auto&) { calls.Named("list:cancelled")(); });
    AdvertController::AdDisplayFailedAction.Add([&](const auto&) { calls.Named("list:failed")(); });
    // Length of the record before the current press. After the first press it is 2, so the second
    // is compared with entries 2 and 3 only.
    std::size_t seen = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // A reward callback is passed as well, yet no row expects a reward entry: completing a
        // placeholder reports the video as watched and grants nothing.
        AdvertController::DisplayAd(AdType::VideoReward, calls.Named("watched"), calls.Named("cancelled"),
                                    calls.Error("error"), calls.Reward("reward"));
        EXPECT_FALSE(AdvertController::HasAdOfType(AdType::Interstitial));  // used up, whatever the kind
        Engine::GameObject* copy = FindPlaceholder();
        ASSERT_NE(copy, nullptr);
        const auto roots = Engine::SceneManager::GetActiveScene().GetRootGameObjects();
        EXPECT_EQ(roots.back(), copy);  // last among its siblings
        // The template's buttons are wired to the placeholder's three operations.
        Engine::GameObject* button = DummyAdTemplate::FindShownButton(p.button);
        ASSERT_NE(button, nullptr);
        button->GetComponent<Engine::Button>()->OnClick.Invoke();
        const std::vector<std::string> all = calls.InOrder();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end()), p.expected);
        seen = all.size();
        // One frame removes the overlay, and by then the refresh after the display has made its
        // new request.
        s.engine.Step(1);
        EXPECT_EQ(FindPlaceholder(), nullptr);
        EXPECT_TRUE(AdvertController::HasAdOfType(AdType::Banner));  // the refresh requested a new one
    }
}

TEST(AdvertControllerTest, PlaceholderButtonsPressedInOneFrameEndTheDisplayOnce) {
    TestSupport::HeadlessEngine::Options editor;
    editor.editor = true;
    Started s(AdvertTest::GameScene(), editor);
    s.Ready();
    s.engine.StepSeconds(0.2f);
    Calls calls;
    int lists = 0;
    AdvertController::AdDisplayCompleteAction.Add([&](const auto&) { ++lists; });
    AdvertController::AdDisplayFailedAction.Add([&](const auto&) { ++lists; });
    AdvertController::DisplayAd(AdType::Interstitial, calls.Named("watched"), {}, calls.Error("error"));
    Engine::GameObject* copy = FindPlaceholder();
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<DummyAd>()->OnCompletePressed();
    // The first press decides the outcome. Without that rule this second one, on an overlay that
    // still exists, would add an error and raise a second list.
    copy->GetComponent<DummyAd>()->OnFailedPressed();  // the overlay goes only at the end of the frame
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"watched"});
    EXPECT_EQ(lists, 1);
    // Through RequestAndDisplayAd, which hands the caller's own callbacks to the placeholder, likewise.
    AdvertController::RequestAndDisplayAd(AdType::Interstitial, calls.Named("watched again"),
                                          calls.Named("cancelled"), calls.Error("error"));
    copy = FindPlaceholder();
    ASSERT_NE(copy, nullptr);
    // The reverse order from before: closing early comes first, so the completion that follows is
    // ignored and "watched again" is not recorded.
    copy->GetComponent<DummyAd>()->OnCloseEarlyPressed();
    copy->GetComponent<DummyAd>()->OnCompletePressed();
    EXPECT_EQ(calls.InOrder(), (std::vector<std::string>{"watched", "cancelled"}));
}

// The placeholder lives in the scene it was shown in. A scene load that takes it away ends the display
// as failed, so whoever held the clock for it lets it run again, and the pre-load asks for the next one.
TEST(AdvertControllerTest, ASceneLoadDuringAPlaceholderDisplayEndsItAsFailed) {
    TestSupport::HeadlessEngine::Options editor;
    editor.editor = true;
    Started s(AdvertTest::GameScene(), editor);
    s.Ready();
    s.engine.StepSeconds(0.2f);
    Calls calls;
    int lists = 0;
    AdvertController::AdDisplayFailedAction.Add([&](const auto&) { ++lists; });
    // As the game's cadence does: the clock stands still until the display's outcome.
    auto display = [&] {
        // The clock stops before DisplayAd is called, so an outcome reported from inside that call
        // would still be the last to set the time scale.
        Engine::Time::SetTimeScale(0.0f);
        auto resume = [&calls](std::string outcome) {
            Engine::Time::SetTimeScale(1.0f);
            calls.Named(std::move(outcome))();
        };
        // Each callback holds its own copy of resume, because they run after this lambda has
        // returned and its locals are gone.
        AdvertController::DisplayAd(
            AdType::Interstitial, [resume] { resume("watched"); }, [resume] { resume("cancelled"); },
            [resume](const std::string& message) { resume("failed:" + message); });
    };
    display();
    ASSERT_NE(FindPlaceholder(), nullptr);
    // Loading the same scene again is enough: its objects are replaced, and the placeholder goes
    // with them.
    Engine::SceneManager::LoadScene(0);
    s.engine.Step(2);
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"failed:Dummy Ad was destroyed before it ended"});
    EXPECT_EQ(lists, 1);
    // Had the display ended without an outcome, the scale would still be 0 and the game would
    // stand still.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // The next placeholder shows, and its outcome is its own.
    EXPECT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    display();
    Engine::GameObject* copy = FindPlaceholder();
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<DummyAd>()->OnCompletePressed();
    s.engine.Step(1);
    EXPECT_EQ(calls.InOrder().back(), "watched");
    // One entry for each display: the destroyed placeholder did not report again when the second
    // one was completed.
    EXPECT_EQ(calls.InOrder().size(), 2u);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// The engine shutting down with a placeholder on screen ends its display too (its list and the refresh
// it starts do no harm then).
TEST(AdvertControllerTest, ShuttingDownDuringAPlaceholderDisplayEndsIt) {
    // Declared outside the block because the callbacks write to it while the engine is being
    // destroyed at the closing brace.
    Calls calls;
    {
        TestSupport::HeadlessEngine::Options editor;
        editor.editor = true;
        Started s(AdvertTest::GameScene(), editor);
        s.Ready();
        s.engine.StepSeconds(0.2f);
        AdvertController::AdDisplayFailedAction.Add([&](const auto&) { calls.Named("list:failed")(); });
        AdvertController::DisplayAd(AdType::Interstitial, calls.Named("watched"), {}, calls.Error("failed"));
        ASSERT_NE(FindPlaceholder(), nullptr);
    }
    EXPECT_EQ(calls.InOrder(),
              (std::vector<std::string>{"failed:Dummy Ad was destroyed before it ended", "list:failed"}));
}

TEST(AdvertControllerTest, PlaceholderButtonWithoutSubscribersLeavesTheOverlay) {
    TestSupport::HeadlessEngine::Options editor;
    editor.editor = true;
    Started s(AdvertTest::GameScene(), editor);
    // Made straight from the template rather than through DisplayAd, so nothing has subscribed to
    // its outcome. A press then has nobody to tell and must leave the object alive.
    Engine::GameObject& copy = Engine::Instantiate(*Engine::Resources::LoadTemplate("Canvas(DummyAd)"));
    copy.GetComponent<DummyAd>()->OnCompletePressed();
    s.engine.Step(1);
    EXPECT_EQ(FindPlaceholder(), &copy);
}

TEST(AdvertControllerTest, ForcedPlaceholderFailuresAreRetriedEveryTenSeconds) {
    Resources resources(R"({"autoCacheTypes": ["Interstitial"], "editorFailRequestDummyAds": true})");
    Started s(AdvertTest::GameScene(), resources.Options(true));
    Calls calls;
    // Made before the ready report and answered within the call: the forced failure waits neither
    // for initialisation nor for a frame.
    AdvertController::RequestAd(AdType::Interstitial, calls.Named("loaded"), calls.Error("failed"));
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"failed:Forced Dummy Ad Fail"});
    s.Ready();
    // Each pre-load fails at once and leaves a 10 s retry timer behind it; each retry makes the next.
    // Retry timers are kept across scene loads: they live in the persistent scene.
    Engine::GameObject& probe = Engine::GameObject::Create("Probe");
    // Moves the probe into the persistent scene, which gives the test a handle to that scene and
    // so to the timers in it.
    Engine::DontDestroyOnLoad(probe);
    const Engine::Scene persistent = probe.GetScene();
    // Returns the timer's instance id, or 0 if there is none. The id is needed because a retry's
    // timer has the same name as the one it replaces. The search goes by that name, so a renamed
    // timer shows up as 0 in the first check below.
    auto retryTimer = [persistent] {
        int found = 0;
        for (Engine::GameObject* root : persistent.GetRootGameObjects()) {
            if (root->Name() == "Timer 10s" && !root->IsDestroyPending()) found = root->GetInstanceId();
        }
        return found;
    };
    const int first = retryTimer();
    EXPECT_NE(first, 0);
    // At 9.9 s the same timer is still waiting; at 10.1 s it has fired, the retry has failed at
    // once, and a new timer with another id has taken its place.
    s.engine.StepSeconds(9.9f);
    EXPECT_EQ(retryTimer(), first);
    s.engine.StepSeconds(0.2f);
    const int second = retryTimer();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(AdvertController::HasAdOfType(AdType::Interstitial));
}

TEST(AdvertControllerTest, RequestAndDisplayInPlaceholderModeShowsWithNothingLoaded) {
    TestSupport::HeadlessEngine::Options editor;
    editor.editor = true;
    Started s(AdvertTest::GameScene(), editor);
    // Stays at 0: RequestAndDisplayAd gives the caller's callbacks to the placeholder directly and
    // does not raise the start list, so code that follows displays through that list will not see
    // this one.
    int lists = 0;
    AdvertController::AdDisplayStartAction.Add([&](const auto&) { ++lists; });
    Calls calls;
    EXPECT_FALSE(AdvertController::HasAdOfType(AdType::Interstitial));
    // Called without a ready report and with nothing cached; the placeholder is in the scene as
    // soon as the call returns.
    AdvertController::RequestAndDisplayAd(AdType::Interstitial, calls.Named("watched"), {}, {});
    Engine::GameObject* copy = FindPlaceholder();
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<DummyAd>()->OnCompletePressed();
    EXPECT_EQ(calls.InOrder(), std::vector<std::string>{"watched"});
    EXPECT_EQ(lists, 0);
}

}  // namespace
