#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;
};

/// Runs the game's executable with `args`, standard error discarded.
GameRun RunGame(const std::string& args) {
    GameRun run;
    const std::string command = std::string("'") + TALL_ORDER_EXECUTABLE + "' " + args + " 2>/dev/null";
    run.exitCode = TestSupport::Shell(command, &run.out);
    return run;
}

struct Game {
    int n, score, best;
};

std::vector<Game> Games(const std::string& out) {
    std::vector<Game> games;
    const std::regex line(R"(game (\d+) score (\d+) best (\d+))");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            games.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])});
    }
    return games;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

}  // namespace

TEST(AutoplayEndToEndTest, SeededGamesInAFreshDataDirectoryStoreTheHighestScoreAndTheTutorialFlag) {
    TestSupport::TempDirectory dir;
    const auto trace = dir.Path() / "trace.jsonl";
    const GameRun run = RunGame("--headless --autoplay --games 4 --seed 7 --data-dir '" +
                                dir.Path().string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<Game> games = Games(run.out);
    ASSERT_EQ(games.size(), 4u) << run.out;
    int highest = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(games[i].n, static_cast<int>(i) + 1);
        highest = std::max(highest, games[i].score);
        EXPECT_EQ(games[i].best, highest);  // the best so far, game by game
    }
    const nlohmann::json prefs = ReadJson(dir.Path() / "prefs.json");
    EXPECT_EQ(prefs["values"]["HighScoreSaveDataKey"]["int"], highest);
    EXPECT_EQ(prefs["values"]["CompletedTutorialSaveDataKey"]["int"], 1);

    // The trace: one object a line, each with frame, time and event; one end per game, each a failure.
    std::ifstream in(trace);
    int ends = 0, scores = 0, lines = 0, endingFalls = 0;
    long lastFrame = 0;
    nlohmann::json previous;
    for (std::string l; std::getline(in, l); ++lines) {
        const nlohmann::json e = nlohmann::json::parse(l);
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("event")) << l;
        EXPECT_GE(e["frame"].get<long>(), lastFrame);
        lastFrame = e["frame"].get<long>();
        if (lines == 0) {
            EXPECT_EQ(e["event"], "scene");
        }
        if (e["event"] == "end") {
            ++ends;
            EXPECT_EQ(e["success"], false);
            // Each game here ends by a fall, whose line comes just before and says so.
            EXPECT_EQ(previous["event"], "fall") << l;
            EXPECT_EQ(previous["endedGame"], true) << l;
        }
        if (e["event"] == "fall") {
            ASSERT_TRUE(e.contains("endedGame") && e["endedGame"].is_boolean()) << l;
            if (e["endedGame"] == true) ++endingFalls;
        }
        if (e["event"] == "score") ++scores;
        previous = e;
    }
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(endingFalls, 4);
    int total = 0;
    for (const Game& g : games) total += g.score;
    EXPECT_EQ(scores, total);
}

TEST(AutoplayEndToEndTest, ASeededHeadlessRunIsReproducibleAndTwentyGamesEndCleanly) {
    TestSupport::TempDirectory a, b;
    const GameRun first =
        RunGame("--headless --autoplay --games 20 --seed 7 --data-dir '" + a.Path().string() + "'");
    const GameRun second =
        RunGame("--headless --autoplay --games 20 --seed 7 --data-dir '" + b.Path().string() + "'");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(Games(first.out).size(), 20u);
    EXPECT_EQ(first.out, second.out);
}

TEST(AutoplayEndToEndTest, AStoredBestThatIsNotBeatenStays) {
    TestSupport::TempDirectory dir;
    {
        std::ofstream prefs(dir.Path() / "prefs.json");
        prefs
            << R"({"values":{"HighScoreSaveDataKey":{"int":100000},"CompletedTutorialSaveDataKey":{"int":1}},"version":1})";
    }
    const GameRun run =
        RunGame("--headless --autoplay --games 2 --seed 11 --data-dir '" + dir.Path().string() + "'");
    ASSERT_EQ(run.exitCode, 0);
    for (const Game& g : Games(run.out)) EXPECT_EQ(g.best, 100000);
    EXPECT_EQ(ReadJson(dir.Path() / "prefs.json")["values"]["HighScoreSaveDataKey"]["int"], 100000);
}

TEST(AutoplayEndToEndTest, ATraceThatCannotBeWrittenFailsTheRun) {
    TestSupport::TempDirectory dir;
    const GameRun run = RunGame("--headless --autoplay --games 2 --seed 7 --data-dir '" +
                                dir.Path().string() + "' --trace /dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Games(run.out).size(), 2u);  // the games themselves go on
}

TEST(AutoplayEndToEndTest, GamesThatNobodyCanPlayAreRefusedInsteadOfWaitedForForever) {
    // Without a window only the bot presses anything: the first game would wait for its tap for ever.
    // The timeout only keeps a hang from stalling the suite (it exits 124 when it cuts a run short).
    // Asked for, and where no display makes a windowed run fall back to headless.
    for (const char* args : {"--headless --games 1", "--games 1"}) {
        TestSupport::TempDirectory dir;
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 '" +
                                    std::string(TALL_ORDER_EXECUTABLE) + "' " + args + " --data-dir '" +
                                    dir.Path().string() + "' 2>&1";
        std::string out;
        EXPECT_EQ(TestSupport::Shell(command, &out), 2) << args << ": " << out;
        EXPECT_NE(out.find("--games needs --autoplay"), std::string::npos) << args << ": " << out;
        EXPECT_TRUE(Games(out).empty()) << args;
    }
    // A frame limit ends such a run by itself, so it is left to run.
    TestSupport::TempDirectory dir;
    EXPECT_EQ(TestSupport::Shell("timeout 20 '" + std::string(TALL_ORDER_EXECUTABLE) +
                                 "' --headless --games 1 --frames 30 --data-dir '" + dir.Path().string() +
                                 "' 2>/dev/null"),
              0);
}
