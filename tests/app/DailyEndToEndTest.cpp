// The daily burger through the game's executable: the same pieces for every attempt and every run of a
// day, and its first result, its practice and its streak kept across a restart and a kill.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayCode.h"
#include "game/flow/DailyDate.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

// The single quotes keep the shell from splitting the path at spaces or expanding characters such
// as $ in it.
std::string Quoted(const std::filesystem::path& p) {
    std::string quoted = "'";
    quoted.append(p.string()).append("'");
    return quoted;
}

/// Runs the game with `args`, standard error discarded; its standard output.
std::string RunGame(const std::string& args, int* status = nullptr) {
    std::string out;
    // Only standard output comes back, so callers can compare it whole, as the replay check below
    // does with "score N" and its newline.
    const int code =
        TestSupport::Shell(std::string("'") + TALL_ORDER_EXECUTABLE + "' " + args + " 2>/dev/null", &out);
    if (status) *status = code;
    return out;
}

// Keeps only the result lines. rfind with position 0 matches at the start of a line and nowhere
// else, so the size of the list is the number of results printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("game ", 0) == 0) lines.push_back(l);
    return lines;
}

/// The kinds of the spawned pieces, game by game, from a trace.
std::vector<std::vector<std::string>> SpawnedKinds(const std::filesystem::path& trace) {
    // One list is open from the start so that a spawn before the first "end" has somewhere to go;
    // each "end" opens the next.
    std::vector<std::vector<std::string>> games(1);
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) {
        const nlohmann::json e = nlohmann::json::parse(l);
        if (e["event"] == "spawn") games.back().push_back(e["kind"]);
        if (e["event"] == "end") games.emplace_back();
    }
    // Drops the list still open after the last "end", which holds no finished game. Two ends make
    // three lists and leave two; a missing or empty trace leaves none.
    games.pop_back();
    return games;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

/// The first `n` of `kinds`.
std::vector<std::string> First(const std::vector<std::string>& kinds, std::size_t n) {
    return {kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(std::min(n, kinds.size()))};
}

}  // namespace

TEST(DailyEndToEndTest, EveryAttemptAndEveryRunOfADayGetsTheSamePiecesAndOtherDaysOthers) {
    TestSupport::TempDirectory dir;
    // Each name gets its own data folder and trace, so two runs of one date share nothing on disk
    // and equal pieces can only come from the date.
    const auto day = [&](const std::string& date, const std::string& name) {
        const auto trace = dir.Path() / (name + ".jsonl");
        RunGame("--headless --autoplay --games 2 --daily " + date + " --data-dir " +
                Quoted(dir.Path() / name) + " --trace " + Quoted(trace));
        return SpawnedKinds(trace);
    };
    const auto a = day("2026-12-01", "a");
    const auto again = day("2026-12-01", "again");
    const auto other = day("2026-12-02", "other");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(other.size(), 2u);
    // Games last as long as the bot's taps hold; the pieces they got are the start of one sequence.
    const std::size_t n = std::min({a[0].size(), a[1].size(), again[0].size(), other[0].size()});
    ASSERT_GE(n, 5u);
    // Only the common start is compared: with games of 12, 9, 15 and 11 pieces, n is 9.
    EXPECT_EQ(First(a[1], n), First(a[0], n));
    EXPECT_EQ(First(again[0], n), First(a[0], n));
    EXPECT_NE(First(other[0], n), First(a[0], n));
}

// The three launches share one data folder, and their order matters: the first game sets the day's
// result, and the later ones check what was kept.
TEST(DailyEndToEndTest, TheDaysResultAndStreakSurviveARestartAndTheFreeBestStaysApart) {
    TestSupport::TempDirectory dir;
    const std::string today = DailyDate::Today().ToString();
    const std::string data = " --data-dir " + Quoted(dir.Path());
    const std::vector<std::string> first = Lines(RunGame("--headless --autoplay --games 2 --daily" + data));
    ASSERT_EQ(first.size(), 2u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        first[0], m,
        std::regex("game 1 score (\\d+) daily " + today + " result (\\d+) best (\\d+) streak 1")))
        << first[0];
    // The first game's score is the day's result. If it is 12, the next game and the next launch
    // must both print "practice result 12 best 12", whatever they score themselves.
    const std::string result = m[1];
    EXPECT_EQ(m[2], result);
    EXPECT_TRUE(
        std::regex_match(first[1], std::regex("game 2 score \\d+ daily " + today + " practice result " +
                                              result + " best " + result + " streak 1")))
        << first[1];
    // A new launch: still the day's result, and still practice.
    const std::vector<std::string> second = Lines(RunGame("--headless --autoplay --games 1 --daily" + data));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(second[0], std::regex("game 1 score \\d+ daily " + today + " practice result " +
                                               result + " best " + result + " streak 1")))
        << second[0];
    // The free game never saw those points.
    const std::vector<std::string> free = Lines(RunGame("--headless --autoplay --games 1 --seed 2" + data));
    ASSERT_EQ(free.size(), 1u);
    // The \1 demands that the best equals this game's own score: "score 7 best 7" passes, while a
    // daily 12 leaking in as "score 7 best 12" fails.
    EXPECT_TRUE(std::regex_match(free[0], std::regex("game 1 score (\\d+) best \\1"))) << free[0];
}

TEST(DailyEndToEndTest, TheDaysResultSurvivesAKillRightAfterTheGame) {
    TestSupport::TempDirectory dir;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string dataDir = dir.Path().string();
    // Started by fork and exec, not through the shell helper, so that pid is the game itself and
    // the signal reaches it directly.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) dup2(fileno(null), STDERR_FILENO);
        // The copy made on standard output survives the exec; the two original descriptors are no
        // longer needed in the child.
        close(out[0]);
        close(out[1]);
        // Fifty games keep the process busy after its first line, so that it is still running when
        // the signal comes.
        execl(TALL_ORDER_EXECUTABLE, TALL_ORDER_EXECUTABLE, "--headless", "--autoplay", "--games", "50",
              "--daily", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the test program's own exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    // The parent must give up its write end, or the read below would never see the end of the pipe
    // if the game died before finishing a line.
    close(out[1]);
    // Kill it, with no chance to save, as soon as the first game's line is out.
    std::string line;
    // Reads byte by byte, without a buffer, so the loop stops at the first newline instead of
    // waiting for more games.
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) line.push_back(c);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    // Proves that the signal ended the game; a normal exit, with its chance to save, would make
    // the rest of the test meaningless.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m,
                                 std::regex("game 1 score (\\d+) daily \\S+ result \\d+ best \\d+ streak 1")))
        << line;

    const std::vector<std::string> after =
        Lines(RunGame("--headless --autoplay --games 1 --daily --data-dir " + Quoted(dir.Path())));
    ASSERT_EQ(after.size(), 1u);
    // "practice" shows that the new launch found the day already played; without a saved result
    // its game would have counted as the first.
    EXPECT_TRUE(std::regex_search(after[0], std::regex("practice result " + std::string(m[1]) + " best " +
                                                       std::string(m[1]) + " streak 1")))
        << after[0];
}

TEST(DailyEndToEndTest, ADailyGamesCodeCarriesItsDayAndPlaysBackToItsScore) {
    TestSupport::TempDirectory dir;
    struct Case {
        std::string options;
        Replay::Mode mode;
        std::int32_t day;
    };
    const std::vector<Case> cases = {
        {"--daily 2026-12-01", Replay::Mode::Daily, DailyDate::Parse("2026-12-01")->DaysSinceEpoch()},
        {"--daily", Replay::Mode::Daily, DailyDate::Today().DaysSinceEpoch()},
        {"--seed 7", Replay::Mode::Free, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The case's index, 0 to 2, names its folder and code file, so no daily result carries
        // over from one case to the next.
        const std::filesystem::path data = dir.Path() / std::to_string(&c - cases.data());
        const std::filesystem::path record = data.string() + ".codes";
        const std::vector<std::string> games =
            Lines(RunGame("--headless --autoplay --games 2 " + c.options + " --data-dir " + Quoted(data) +
                          " --record " + Quoted(record)));
        const std::vector<std::string> codes = ReadLines(record);
        ASSERT_EQ(games.size(), 2u);
        ASSERT_EQ(codes.size(), 2u);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const ReplayCode::Decoded decoded = ReplayCode::Decode(codes[i]);
            // Stops here when decoding fails, since the lines below dereference the replay.
            ASSERT_TRUE(decoded.replay) << decoded.error;
            EXPECT_EQ(decoded.replay->mode, c.mode);
            EXPECT_EQ(decoded.replay->day, c.day);
            std::smatch m;
            // A search for the beginning alone fits both kinds of line, as daily and free results
            // go on differently after the score.
            ASSERT_TRUE(std::regex_search(games[i], m, std::regex("^game \\d+ score (\\d+)"))) << games[i];
            // The replay plays without the day's option: the code alone brings the game back.
            int status = -1;
            EXPECT_EQ(RunGame("--headless --replay " + codes[i], &status),
                      "score " + std::string(m[1]) + "\n");
            EXPECT_EQ(status, 0);
        }
    }
}
