#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/adverts/AdMobAdvertPlatform.h"
#include "framework/adverts/AdvertController.h"
#include "framework/adverts/ThreadSyncCallbacks.h"
#include "platform/adnet/AdService.h"
#include "tests/framework/adverts/AdvertTestSupport.h"

// The hand-off from the ad network's thread to the main thread, under load. Meaningful in every build
// (each callback must run on the main thread exactly once); under the tsan preset it also proves the
// hand-off free of data races.

using namespace Keld::Adverts;

namespace {

AdNetwork::ServeSettings Served(double fillRate, double readyDelay) {
    AdNetwork::ServeSettings s;
    s.FillRate = fillRate;
    s.LoadLatency = 0.0;
    s.LatencyJitter = 0.002;
    s.ReadyDelay = readyDelay;
    return s;
}

TEST(AdvertHandOffTest, AStormOfReportsFromTheNetworkThreadEachRunsOnceOnTheMainThread) {
    AdNetwork::AdService::Instance().Configure(Served(0.5, 0.0));
    TestSupport::HeadlessEngine engine(AdvertTest::GameScene());
    engine.Step(2);
    auto adapter = std::make_shared<AdMobAdvertPlatform>();
    adapter->Initialize({}, std::nullopt, std::nullopt, "unit-b", "unit-i", "unit-r");

    const std::thread::id main = std::this_thread::get_id();
    constexpr int requests = 600;
    int outcomes = 0;
    int offMain = 0;
    auto outcome = [&] {
        ++outcomes;
        if (std::this_thread::get_id() != main) ++offMain;
    };
    const AdType kinds[] = {AdType::Interstitial, AdType::VideoReward, AdType::Banner};
    for (int i = 0; i < requests; ++i) {
        adapter->RequestAd(
            kinds[i % 3], outcome, [&](const std::string&) { outcome(); }, std::nullopt);
        // The main thread reads the sets while the network thread writes them.
        (void)adapter->HasAdOfType(kinds[(i + 1) % 3], std::nullopt);
        (void)adapter->IsAdOfTypeRequested(kinds[(i + 2) % 3], std::nullopt);
        (void)adapter->DisplayingAdOfType(AdType::Banner);
        if (i % 8 == 0) engine.Step(1);
    }
    // Bounded: the network answers within milliseconds; this allows it seconds of wall-clock time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (outcomes < requests && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(outcomes, requests);
    EXPECT_EQ(offMain, 0);
}

// The network's ready report and the first valid scene arrive at nearly the same moment, with a
// different offset in each case (each case is a fresh process, so the controller starts afresh).
class AdvertHandOffRaceTest : public ::testing::TestWithParam<int> {};

TEST_P(AdvertHandOffRaceTest, ExactlyOneOfReadyAndFirstSceneStartsTheFirstPreload) {
    AdNetwork::AdService::Instance().Configure(Served(1.0, 0.0002 * GetParam()));
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(AdvertTest::GameScene());
    const std::thread::id main = std::this_thread::get_id();
    int raised = 0;
    bool raisedOffMain = false;
    AdvertController::InitializeCompleteAction.Add([&] {
        ++raised;
        raisedOffMain = std::this_thread::get_id() != main;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AdvertController::HasAdOfType(AdType::Interstitial) &&
           std::chrono::steady_clock::now() < deadline) {
        engine.Step(1);
        std::this_thread::yield();
    }
    engine.StepSeconds(1.0f);
    ASSERT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "RequestAd: Interstitial"), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(raisedOffMain);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AdvertHandOffRaceTest, ::testing::Range(0, 24));

}  // namespace
