#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/adnet/AdService.h"
#include "platform/adnet/BannerView.h"
#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/MobileAds.h"
#include "platform/adnet/RewardBasedVideoAd.h"
#include "tests/support/HeadlessEngine.h"

using namespace AdNetwork;

namespace {

// With Scripted on, a load ends only when the test calls FinishLoad, so these tests never depend
// on timing.
ServeSettings Scripted() {
    ServeSettings s;
    s.Scripted = true;
    return s;
}

// Collects what a handler saw, for a test that waits on another thread.
struct Seen {
    // Guards both vectors, which handlers fill from the worker while the test may be reading.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // Both vectors grow under one lock, so entry i of each describes the same event.
    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // The count is a total since the start, not the number of new events: the serving test waits
    // for 2 and later for 3. Events that came before the call count too, since the predicate is
    // tested before sleeping. If ten seconds pass with fewer, the result is false, so a lost event
    // fails the test instead of hanging it.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= count; });
    }
};

}  // namespace

TEST(AdNetworkTest, ScriptedLoadsWaitForTheScriptAndReportOnTheWorker) {
    TestSupport::HeadlessEngine engine;
    AdService::Instance().Configure(Scripted());
    auto interstitial = InterstitialAd::Create("unit-i");
    Seen seen;
    interstitial->OnAdLoaded.Add(
        [&](const AdObject* sender, const EventArgs&) { seen.Add("loaded:" + sender->ToString()); });
    interstitial->OnAdFailedToLoad.Add(
        [&](const AdObject*, const AdFailedToLoadEventArgs& args) { seen.Add("failed:" + args.Message); });

    // A second load on the same ad does not replace the first: both stay pending, and only under
    // their own format.
    interstitial->LoadAd(AdRequest::Builder().Build());
    interstitial->LoadAd(AdRequest::Builder().Build());
    EXPECT_EQ(AdService::Instance().PendingLoads(AdFormat::Interstitial), 2u);
    EXPECT_EQ(AdService::Instance().PendingLoads(AdFormat::Banner), 0u);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(interstitial->GetResponseInfo());

    // Each call settles one pending load, as a failure when given a message and as a success
    // without one. Two loads were queued, so the third call finds nothing left and returns false.
    EXPECT_TRUE(AdService::Instance().FinishLoad(AdFormat::Interstitial, std::string("No fill")));
    EXPECT_TRUE(AdService::Instance().FinishLoad(AdFormat::Interstitial));
    EXPECT_FALSE(AdService::Instance().FinishLoad(AdFormat::Interstitial));

    // Read without the mutex, which holds only because both handlers finished before FinishLoad
    // returned.
    ASSERT_EQ(seen.events, (std::vector<std::string>{"failed:No fill", "loaded:AdNetwork.InterstitialAd"}));
    for (std::thread::id id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(interstitial->IsLoaded());
    ASSERT_TRUE(interstitial->GetResponseInfo());
    EXPECT_FALSE(interstitial->GetResponseInfo()->MediationAdapterClassName.empty());
}

TEST(AdNetworkTest, ShownInterstitialClosesOnceAndADestroyedOneStaysSilent) {
    TestSupport::HeadlessEngine engine;
    AdService::Instance().Configure(Scripted());
    auto ad = InterstitialAd::Create("unit-i");
    std::atomic<int> closed = 0;
    ad->OnAdClosed.Add([&](const AdObject*, const EventArgs&) { ++closed; });

    ad->Show();  // not loaded: ignored
    EXPECT_FALSE(ad->IsShowing());
    // Nothing has been shown yet, so there is nothing to close and the call reports false.
    EXPECT_FALSE(AdService::Instance().CloseInterstitial());

    ad->LoadAd(AdRequest::Builder().Build());
    AdService::Instance().FinishLoad(AdFormat::Interstitial);
    // Showing uses up the load: the ad is no longer loaded while it is on screen, so another Show
    // would need another LoadAd.
    ad->Show();
    EXPECT_TRUE(ad->IsShowing());
    EXPECT_FALSE(ad->IsLoaded());
    // The result stays true on the repeated call, unlike before the first Show, so it cannot be
    // used to count closes. The counter in the handler does that.
    EXPECT_TRUE(AdService::Instance().CloseInterstitial());
    EXPECT_TRUE(AdService::Instance().CloseInterstitial());  // already closed: no second event
    EXPECT_EQ(closed, 1);

    auto other = InterstitialAd::Create("unit-i");
    std::atomic<int> loaded = 0;
    other->OnAdLoaded.Add([&](const AdObject*, const EventArgs&) { ++loaded; });
    other->LoadAd(AdRequest::Builder().Build());
    // Destroyed while its load is still pending. The load is then finished as a success, the case
    // in which a live ad would raise OnAdLoaded.
    other->Destroy();
    AdService::Instance().FinishLoad(AdFormat::Interstitial);
    EXPECT_EQ(loaded, 0);
}

TEST(AdNetworkTest, RewardedVideoReportsInTheScriptedOrder) {
    TestSupport::HeadlessEngine engine;
    AdService::Instance().Configure(Scripted());
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    std::vector<std::string> seen;  // written on the worker, read after each script call returned
    std::mutex mutex;
    auto record = [&](std::string e) {
        std::lock_guard lock(mutex);
        seen.push_back(std::move(e));
    };
    // The amount goes through int so that 3 is recorded as "gems:3"; to_string on a floating value
    // would write "3.000000".
    video.OnAdRewarded.Add(
        [&](const AdObject*, const Reward& r) { record(r.Type + ":" + std::to_string(int(r.Amount))); });
    video.OnAdCompleted.Add([&](const AdObject*, const EventArgs&) { record("completed"); });
    video.OnAdClosed.Add([&](const AdObject*, const EventArgs&) { record("closed"); });

    // The adapter name has no value until a load has succeeded, as the check after FinishLoad
    // shows.
    EXPECT_FALSE(video.MediationAdapterClassName());
    video.LoadAd(AdRequest::Builder().Build(), "unit-r");
    AdService::Instance().FinishLoad(AdFormat::RewardedVideo);
    EXPECT_TRUE(video.MediationAdapterClassName());
    video.Show();
    EXPECT_TRUE(video.IsShowing());
    AdService::Instance().CompleteVideo();
    AdService::Instance().RewardVideo("gems", 3);
    AdService::Instance().CloseVideo();
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"completed", "gems:3", "closed"}));
    EXPECT_FALSE(video.IsShowing());
}

TEST(AdNetworkTest, ServingFollowsTheFillRateAndReportsReadyOnTheWorker) {
    TestSupport::HeadlessEngine engine;
    ServeSettings settings;
    // A rate of 0 makes every load fail and 1 makes every load succeed, so neither half of the
    // test is left to chance. Zero delays keep it quick, but the events still come from another
    // thread.
    settings.FillRate = 0.0;
    settings.LoadLatency = 0.0;
    settings.ReadyDelay = 0.0;
    settings.FailureMessage = "Nothing to serve";
    AdService::Instance().Configure(settings);
    Seen seen;
    MobileAds::Initialize([&](const InitializationStatus&) { seen.Add("ready"); });
    auto banner = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Bottom);
    banner->OnAdFailedToLoad.Add(
        [&](const AdObject*, const AdFailedToLoadEventArgs& a) { seen.Add(a.Message); });
    banner->OnAdLoaded.Add([&](const AdObject*, const EventArgs&) { seen.Add("loaded"); });
    banner->LoadAd(AdRequest::Builder().Build());
    // Both the ready report and the failure must be in before the settings change, or the first
    // load could be served under the new rate.
    ASSERT_TRUE(seen.WaitFor(2));

    settings.FillRate = 1.0;
    // The new settings reach an ad that already exists: the same banner that just failed now
    // fills.
    AdService::Instance().Configure(settings);
    banner->LoadAd(AdRequest::Builder().Build());
    ASSERT_TRUE(seen.WaitFor(3));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"ready", "Nothing to serve", "loaded"}));
    for (std::thread::id id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(banner->IsVisible());  // a banner shows itself once loaded
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
}

TEST(AdNetworkTest, ProfilesComeFromTheDataAsset) {
    TestSupport::HeadlessEngine engine;
    const auto fill = ServeSettings::LoadProfile("fill");
    const auto nofill = ServeSettings::LoadProfile("nofill");
    const auto flaky = ServeSettings::LoadProfile("flaky");
    ASSERT_TRUE(fill && nofill && flaky && ServeSettings::LoadProfile("slow"));
    EXPECT_EQ(fill->FillRate, 1.0);
    EXPECT_EQ(nofill->FillRate, 0.0);
    // Strictly between the two ends, so that this profile can both fill and fail.
    EXPECT_GT(flaky->FillRate, 0.0);
    EXPECT_LT(flaky->FillRate, 1.0);
    // Capturing starts after the good profiles were read, so the count below covers the unknown
    // name alone. That name gives no settings and one warning that quotes it.
    TestSupport::LogCapture log;
    EXPECT_FALSE(ServeSettings::LoadProfile("generous"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "generous"), 1);
}

TEST(AdNetworkTest, WorkerRunsTasksWhenDueAndTiesInPostingOrder) {
    Worker worker;
    Seen seen;
    // Posted first but due 50 ms later, so it must run last. The other two have no delay and keep
    // the order in which they were posted.
    worker.Post([&] { seen.Add("late"); }, 0.05);
    worker.Post([&] { seen.Add("first"); });
    worker.Post([&] { seen.Add("second"); });
    ASSERT_TRUE(seen.WaitFor(3));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"first", "second", "late"}));
}
