#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"

// Interstitials in whole autoplayed runs of the game's executable, read back from the trace.

namespace {

// Runs twelve seeded games with `ads` (and any `extra` options) and answers the trace's "start", "ad" and
// "timescale" events in order, as "start", "ad <phase>" and "timescale <value>".
std::vector<std::string> AdvertTimeline(const std::string& ads, const std::string& extra = "") {
    TestSupport::TempDirectory dir;
    const auto trace = dir.Path() / "trace.jsonl";
    const std::string command = std::string("'") + TALL_ORDER_EXECUTABLE +
                                "' --headless --autoplay --games 12 --frames 200000 --seed 3 --ads " + ads +
                                extra + " --data-dir '" + dir.Path().string() + "' --trace '" +
                                trace.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<std::string> timeline;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string event = e["event"];
        if (event == "start") timeline.push_back("start");
        if (event == "ad" && e["kind"] == "Interstitial")
            timeline.push_back("ad " + e["phase"].get<std::string>());
        if (event == "timescale") timeline.push_back("timescale " + std::to_string(e["value"].get<int>()));
    }
    // The frame cap (several times what the games take) turns a bot that never misses into a failure
    // here instead of a run without end.
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "start"), 12)
        << "the twelve games did not all start";
    return timeline;
}

// Which games (1-based) were preceded by a shown interstitial.
std::vector<int> GamesAfterAnAdvert(const std::vector<std::string>& timeline) {
    std::vector<int> games;
    int started = 0;
    for (const std::string& e : timeline) {
        if (e == "start") ++started;
        if (e == "ad shown") games.push_back(started + 1);
    }
    return games;
}

TEST(AdvertEndToEndTest, WithFillInterstitialsComeBeforeGamesFourSevenAndTen) {
    const std::vector<std::string> timeline = AdvertTimeline("fill");
    EXPECT_EQ(GamesAfterAnAdvert(timeline), (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "start"), 12);
    // Each display stops the clock when it shows and starts it again once it has closed.
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        if (timeline[i] != "ad shown") continue;
        ASSERT_LT(i + 1, timeline.size());
        EXPECT_EQ(timeline[i + 1], "timescale 0");
        const auto closed = std::find(timeline.begin() + static_cast<long>(i), timeline.end(), "ad closed");
        ASSERT_NE(closed, timeline.end());
        EXPECT_LE(std::find(closed, timeline.end(), "timescale 1") - closed, 3);
        EXPECT_EQ(std::find(timeline.begin() + static_cast<long>(i), closed, "timescale 1"), closed);
    }
}

TEST(AdvertEndToEndTest, WithNoFillNoneIsShownAndTheGamesNeverStall) {
    const std::vector<std::string> timeline = AdvertTimeline("nofill");
    EXPECT_TRUE(GamesAfterAnAdvert(timeline).empty());
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "start"), 12);
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "timescale 0"), 0);
    // The pre-load keeps retrying through the whole run.
    EXPECT_GT(std::count(timeline.begin(), timeline.end(), "ad failed"), 12);
}

TEST(AdvertEndToEndTest, InTheEditorTheBotWatchesEachPlaceholderAdvertToItsEnd) {
    // The placeholder stands in for the network's advert and holds the clock until its Complete button
    // is pressed: a bot that does not see it appear stalls the run, and fewer games start.
    const std::vector<std::string> timeline = AdvertTimeline("fill", " --editor");
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "start"), 12);
    const auto stops = std::count(timeline.begin(), timeline.end(), "timescale 0");
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "timescale 1"), stops);
}

}  // namespace
