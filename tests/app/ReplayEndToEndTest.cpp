// Replays through the executable: the bot's games recorded with --record play back headless to their
// scores, a code whose score does not hold or that is damaged ends the run with its line and status, and
// the plain form --taps plays the same game as the code it came from.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayCode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output and error, in order
};

GameRun Game(const std::string& args) {
    GameRun run;
    run.exitCode =
        TestSupport::Shell(std::string("'") + TALL_ORDER_EXECUTABLE + "' " + args + " 2>&1", &run.out);
    return run;
}

/// The lines of `text` other than the build's note that attribution is off.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.find("Attribution is off") == std::string::npos) lines.push_back(l);
    return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class ReplayEndToEndTest : public ::testing::Test {
protected:
    /// The first game of the bot's run with each of three seeds, and its code.
    void SetUp() override {
        for (const char* seed : {"7", "5", "11"}) {
            const std::filesystem::path codes = dir_.Path() / (std::string("codes-") + seed);
            const GameRun bot =
                Game("--headless --autoplay --games 1 --seed " + std::string(seed) + " --data-dir '" +
                     (dir_.Path() / seed).string() + "' --record '" + codes.string() + "'");
            ASSERT_EQ(bot.exitCode, 0) << bot.out;
            const std::regex line(R"(game \d+ score (\d+) best \d+)");
            for (const std::string& l : Lines(bot.out)) {
                std::smatch m;
                if (std::regex_match(l, m, line)) scores_.push_back(std::stoi(m[1]));
            }
            for (const std::string& code : ReadLines(codes)) codes_.push_back(code);
        }
        ASSERT_EQ(scores_.size(), 3u);
        ASSERT_EQ(codes_.size(), 3u);
    }

    TestSupport::TempDirectory dir_;
    std::vector<int> scores_;
    std::vector<std::string> codes_;
};

TEST_F(ReplayEndToEndTest, EachRecordedGamePlaysBackToItsScore) {
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        EXPECT_LT(codes_[i].size(), 120u);
        const GameRun replay = Game("--headless --replay " + codes_[i]);
        EXPECT_EQ(replay.exitCode, 0) << replay.out;
        EXPECT_EQ(Lines(replay.out), std::vector<std::string>{"score " + std::to_string(scores_[i])}) << i;
    }
}

TEST_F(ReplayEndToEndTest, TheLaterGamesOfOneRunPlayBackToTheirScoresToo) {
    // Each game after the first meets a physics world that earlier games have used; its replay, on a fresh
    // launch, must simulate the same all the same.
    const std::filesystem::path codes = dir_.Path() / "later.txt";
    const GameRun bot = Game("--headless --autoplay --games 4 --seed 5 --data-dir '" +
                             (dir_.Path() / "later").string() + "' --record '" + codes.string() + "'");
    ASSERT_EQ(bot.exitCode, 0) << bot.out;
    const std::vector<std::string> later = ReadLines(codes);
    ASSERT_EQ(later.size(), 4u);
    for (std::size_t i = 1; i < later.size(); ++i) {
        const GameRun replay = Game("--headless --replay " + later[i]);
        EXPECT_EQ(replay.exitCode, 0) << "game " << i + 1 << ": " << replay.out;
    }
}

TEST_F(ReplayEndToEndTest, AScoreThatDoesNotHoldAndADamagedCodeEachEndTheRunWithOneLine) {
    ReplayCode::Decoded decoded = ReplayCode::Decode(codes_[0]);
    ASSERT_TRUE(decoded.replay);
    decoded.replay->score += 1;
    const GameRun wrong = Game("--headless --replay " + ReplayCode::Encode(*decoded.replay));
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_EQ(Lines(wrong.out),
              std::vector<std::string>{"tall-order: the replay ended on score " + std::to_string(scores_[0]) +
                                       ", but its code recorded " + std::to_string(scores_[0] + 1)});

    const GameRun damaged = Game("--headless --replay " + codes_[1].substr(0, codes_[1].size() - 3));
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_EQ(Lines(damaged.out),
              std::vector<std::string>{
                  "tall-order: cannot play the replay: the replay code is damaged or incomplete"});
    const GameRun hostile = Game("--headless --replay '$(reboot);\"'");
    EXPECT_EQ(hostile.exitCode, 2);
    EXPECT_EQ(Lines(hostile.out).size(), 1u) << hostile.out;
}

TEST_F(ReplayEndToEndTest, ThePlainTapsOfAGamePlayItAgainAsTheBotsRunDid) {
    const ReplayCode::Decoded first = ReplayCode::Decode(codes_[0]);
    ASSERT_TRUE(first.replay);
    std::string taps;
    for (std::uint32_t t : first.replay->taps) {
        if (!taps.empty()) taps += ',';
        taps += std::to_string(t);
    }
    const std::filesystem::path record = dir_.Path() / "again.txt";
    const GameRun run = Game("--headless --taps " + taps + " --seed 7 --games 1 --data-dir '" +
                             (dir_.Path() / "fresh").string() + "' --record '" + record.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string best = std::to_string(scores_[0]);
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{"game 1 score " + best + " best " + best});
    EXPECT_EQ(ReadLines(record), std::vector<std::string>{codes_[0]});
}

}  // namespace
