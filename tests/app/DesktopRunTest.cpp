// The game's executable as a desktop player meets it: what the console shows, what a run without a
// display does, and that sound reaches the audio device whatever drives the input.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the executable under `env` (a prefix such as "A=1 B=2" or "env -u X") with `args` in `dir`.
GameRun RunGame(const TestSupport::TempDirectory& dir, const std::string& env, const std::string& args) {
    const auto err = dir.Path() / "stderr.txt";
    const std::string command = env + " '" + TALL_ORDER_EXECUTABLE + "' --data-dir '" + dir.Path().string() +
                                "' " + args + " 2>'" + err.string() + "'";
    GameRun run;
    run.exitCode = TestSupport::Shell(command, &run.out);
    run.err = ReadFile(err);
    return run;
}

// A window draws through Mesa, whose shader compiler leaks and frees with a mismatched deallocator: in
// a build with the address sanitizer those two checks are off for the runs with a window, as they are
// for the drawing tests (no effect in other builds).
const std::string Drawing = "ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0";
const std::string Offscreen = Drawing + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST(DesktopRunTest, TheConsoleShowsInformationOnlyWhenAskedFor) {
    TestSupport::TempDirectory dir;
    const GameRun quiet = RunGame(dir, Offscreen, "--mute --frames 3");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    const GameRun verbose = RunGame(dir, Offscreen, "--mute --frames 3 --verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("[info] sound is muted"), std::string::npos) << verbose.err;
}

TEST(DesktopRunTest, TheAudioLibraryKeepsItsOwnComplaintsToItself) {
    // SDL's own choice of audio driver: on a machine without a sound card, ALSA's, which would print
    // its search for a card; the game's own line about playing without sound is all that may show.
    TestSupport::TempDirectory dir;
    const GameRun run =
        RunGame(dir, "env -u SDL_AUDIODRIVER " + Drawing + " SDL_VIDEODRIVER=offscreen", "--frames 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
}

TEST(DesktopRunTest, WithoutADisplayOneLineSaysWhatToTryAndTheBotPlaysThreeGames) {
    // No display named, or one named where no display server answers: SDL would fall back to its
    // offscreen driver and run a window nobody sees, until killed. The timeout only keeps such a hang
    // from stalling the suite.
    // Looking for the named display goes through SDL, whose D-Bus library keeps an allocation for the
    // process's life: as for the runs that draw, the leak check is off then.
    for (const std::string& display : {std::string("-u DISPLAY"), "DISPLAY=:4242 " + Drawing}) {
        SCOPED_TRACE(display);
        TestSupport::TempDirectory dir;
        const GameRun run =
            RunGame(dir, std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + display + " timeout 60",
                    "--seed 3");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int games = 0;
        std::istringstream out(run.out);
        for (std::string l; std::getline(out, l);) {
            int n = 0, score = 0, best = 0;
            char rest = 0;
            if (std::sscanf(l.c_str(), "game %d score %d best %d%c", &n, &score, &best, &rest) == 3 &&
                n == games + 1)
                ++games;
        }
        EXPECT_EQ(games, 3) << run.out;
        std::string hint;
        for (std::size_t start = 0; start < run.err.size();) {
            const std::size_t end = run.err.find('\n', start);
            const std::string l = run.err.substr(start, end - start);
            if (l.rfind("tall-order: no display", 0) == 0) hint = l;
            start = end == std::string::npos ? run.err.size() : end + 1;
        }
        ASSERT_FALSE(hint.empty()) << run.err;
        for (const char* part :
             {"SDL_VIDEODRIVER=offscreen", "--screenshot", "browser build", "three games"}) {
            EXPECT_NE(hint.find(part), std::string::npos) << part << " missing from: " << hint;
        }
    }
}

// On a screen shorter than the window asked for (a 1366 x 768 laptop), the window opens whole inside
// it, in its portrait proportions, instead of centred with its top and bottom off the screen. Needs a
// virtual X server (Xvfb); skipped where there is none.
TEST(DesktopRunTest, TheWindowOpensWholeOnAShortScreen) {
    if (TestSupport::Shell("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "no Xvfb";
    TestSupport::TempDirectory dir;
    // The server picks a free display and writes its number once it takes connections; the game goes
    // with the shell that started it, whatever the game does.
    const auto err = dir.Path() / "stderr.txt";
    const auto number = dir.Path() / "display.txt";
    GameRun run;
    // A server that a loaded machine starts too slowly for the game to reach is tried again, twice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::remove(number);
        run.exitCode = TestSupport::Shell(
            "Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>'" + number.string() +
            "' >/dev/null 2>&1 & " + "xvfb=$!; for i in $(seq 300); do [ -s '" + number.string() +
            "' ] && break; sleep 0.1; done; " + "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + Drawing +
            " DISPLAY=:$(cat '" + number.string() + "') SDL_AUDIODRIVER=dummy timeout 60 '" +
            TALL_ORDER_EXECUTABLE + "' --data-dir '" + dir.Path().string() +
            "' --mute --frames 3 --verbose 2>'" + err.string() + "'; status=$?; kill $xvfb; exit $status");
        run.err = ReadFile(err);
        if (run.exitCode == 0 && run.err.find("[info] window: ") != std::string::npos) break;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0, x = 0, y = 0, usableWidth = 0, usableHeight = 0;
    const std::size_t at = run.err.find("[info] window: ");
    ASSERT_NE(at, std::string::npos) << run.err;
    ASSERT_EQ(
        std::sscanf(run.err.c_str() + at, "[info] window: %d x %d at %d, %d in a usable area of %d x %d",
                    &width, &height, &x, &y, &usableWidth, &usableHeight),
        6)
        << run.err;
    EXPECT_EQ(usableHeight, 768);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + width, 1366);
    EXPECT_LE(y + height, 768);
    EXPECT_NEAR(static_cast<double>(width) / height, 540.0 / 960.0, 0.01);
}

/// Samples SDL's disk audio driver wrote (32-bit floats, as the game opens the device), and how many are
/// not silent.
std::size_t AudibleSamples(const std::filesystem::path& file, std::size_t& total) {
    const std::string bytes = ReadFile(file);
    total = bytes.size() / sizeof(float);
    std::vector<float> samples(total);
    if (total) std::memcpy(samples.data(), bytes.data(), total * sizeof(float));
    std::size_t audible = 0;
    for (float s : samples) audible += std::abs(s) > 1e-3f ? 1 : 0;
    return audible;
}

TEST(DesktopRunTest, AutoplayInAWindowIsHeardOnTheAudioDevice) {
    for (const bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muted" : "with sound");
        TestSupport::TempDirectory dir;
        const auto audio = dir.Path() / "audio.raw";
        const std::string env = Drawing +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                audio.string() + "'";
        // The bot's first drop comes about two seconds in; 300 frames at the display's pace is five.
        const GameRun run =
            RunGame(dir, env, std::string("--autoplay --seed 5 --frames 300") + (mute ? " --mute" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::size_t total = 0;
        const std::size_t audible = AudibleSamples(audio, total);
        if (mute) {
            EXPECT_EQ(audible, 0u);
        } else {
            EXPECT_GT(total, 0u) << "the device was never fed";
            EXPECT_GT(audible, 100u) << "of " << total << " samples";
        }
    }
}

}  // namespace
