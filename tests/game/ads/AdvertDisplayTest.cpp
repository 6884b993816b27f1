#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/adverts/AdvertController.h"
#include "game/ads/AdvertDisplay.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

using AdNetwork::AdFormat;
using Keld::Adverts::AdType;
using Keld::Adverts::AdvertController;

namespace {

AdNetwork::AdService& Net() {
    return AdNetwork::AdService::Instance();
}

// The cadence over a run of games, on a scripted network that has an interstitial ready whenever the
// test says so. The play count is per process; each test starts from a fresh one.
class Cadence {
public:
    explicit Cadence(int frequency, TestSupport::HeadlessEngine::Options options = {}) {
        AdNetwork::ServeSettings scripted;
        scripted.Scripted = true;
        Net().Configure(scripted);
        Engine::BuildList list;
        list.Add("Game", [](Engine::Scene&) {});
        engine = std::make_unique<TestSupport::HeadlessEngine>(std::move(list), options);
        engine->Step(1);
        Net().ReportReady();
        engine->Step(1);  // the ready report starts the first pre-load
        display = &Engine::GameObject::Create("Adverts").AddComponent<AdvertDisplay>(frequency);
        display->DisplayAdEvent().AddListener([this] { ++displayEvents; });
    }

    void LoadInterstitial() {
        ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
        engine->Step(3);
        ASSERT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    }

    // One pre-start; answers whether an interstitial was shown, and closes it if so.
    bool PreStart() {
        const int before = displayEvents;
        display->OnPreStartGameplay(false);
        const bool shown = AdvertController::DisplayingAdOfType(AdType::Interstitial);
        EXPECT_EQ(displayEvents - before, shown ? 1 : 0);
        if (!shown) {
            EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
            return false;
        }
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        engine->Step(10);  // the clock stays stopped while the advert is on screen
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Net().CloseInterstitial());
        engine->Step(3);  // the close reaches the game through real-time timers
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        return true;
    }

    std::unique_ptr<TestSupport::HeadlessEngine> engine;
    AdvertDisplay* display = nullptr;
    int displayEvents = 0;
};

struct CadenceCase {
    int frequency;
    std::vector<int> shownAtGames;  // 1-based games whose pre-start shows an interstitial
};

class AdvertDisplayCadenceTest : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(AdvertDisplayCadenceTest, ShowsAtThePreStartsOfDueGamesWhileOneIsLoaded) {
    Cadence c(GetParam().frequency);
    c.LoadInterstitial();
    std::vector<int> shown;
    for (int game = 1; game <= 10; ++game) {
        if (c.PreStart()) {
            shown.push_back(game);
            c.LoadInterstitial();  // the refresh after the display asked for the next one
        }
        c.display->OnStartGameplay();
    }
    EXPECT_EQ(shown, GetParam().shownAtGames);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, AdvertDisplayCadenceTest,
                         ::testing::Values(CadenceCase{3, {4, 7, 10}},
                                           CadenceCase{1, {2, 3, 4, 5, 6, 7, 8, 9, 10}}, CadenceCase{0, {}},
                                           CadenceCase{-3, {4, 7, 10}}));

TEST(AdvertDisplayTest, ADuePreStartWithoutAnAdvertSkipsUntilTheNextMultiple) {
    Cadence c(3);
    std::vector<int> shown;
    for (int game = 1; game <= 7; ++game) {
        if (game == 5) c.LoadInterstitial();  // too late for game 4
        if (c.PreStart()) shown.push_back(game);
        c.display->OnStartGameplay();
    }
    EXPECT_EQ(shown, std::vector<int>{7});
}

TEST(AdvertDisplayTest, TwoPreStartsWithoutAStartSeeTheSameCount) {
    Cadence c(3);
    c.LoadInterstitial();
    for (int game = 1; game <= 3; ++game) c.display->OnStartGameplay();
    EXPECT_TRUE(c.PreStart());
    c.LoadInterstitial();
    EXPECT_TRUE(c.PreStart());
}

TEST(AdvertDisplayTest, AGameStartedWhileTheAdvertShowsStandsStillUntilItCloses) {
    Cadence c(1);
    c.LoadInterstitial();
    c.display->OnStartGameplay();
    c.display->OnPreStartGameplay(true);
    ASSERT_TRUE(AdvertController::DisplayingAdOfType(AdType::Interstitial));
    c.display->OnStartGameplay();
    const float clock = Engine::Time::CurrentTime();
    c.engine->StepSeconds(1.0f);
    EXPECT_EQ(Engine::Time::CurrentTime(), clock);
    ASSERT_TRUE(Net().CloseInterstitial());
    c.engine->StepSeconds(0.5f);
    EXPECT_GT(Engine::Time::CurrentTime(), clock);
}

TEST(AdvertDisplayTest, ARefreshWhileAnInterstitialShowsLeavesTheNextOneShowableAndTheClockComesBack) {
    // Two kinds kept loaded: the rewarded video's 10 s retry comes while the interstitial is on screen;
    // the next interstitial is asked for once this one has closed.
    TestSupport::TempDirectory resources;
    std::filesystem::create_directories(resources.Path() / "Keld");
    std::ofstream(resources.Path() / "Keld" / "AdvertSettings.json")
        << R"({"autoCacheTypes": ["Interstitial", "VideoReward"]})";
    TestSupport::HeadlessEngine::Options options;
    options.resourceDirectory = resources.Path();
    Cadence c(1, options);
    ASSERT_TRUE(Net().FinishLoad(AdFormat::RewardedVideo, std::string("No fill")));
    c.LoadInterstitial();
    c.display->OnStartGameplay();

    c.display->OnPreStartGameplay(false);
    ASSERT_TRUE(AdvertController::DisplayingAdOfType(AdType::Interstitial));
    c.engine->StepSeconds(10.5f);  // the retry, during the display
    EXPECT_FALSE(AdvertController::IsAdOfTypeRequested(AdType::Interstitial));
    ASSERT_TRUE(Net().CloseInterstitial());
    c.engine->Step(3);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(AdvertController::IsAdOfTypeRequested(AdType::Interstitial));
    ASSERT_TRUE(Net().FinishLoad(AdFormat::Interstitial));
    c.engine->Step(3);

    // The interstitial loaded after the display is the one the next pre-start shows, and it closes.
    ASSERT_TRUE(AdvertController::HasAdOfType(AdType::Interstitial));
    EXPECT_TRUE(c.PreStart());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

}  // namespace
