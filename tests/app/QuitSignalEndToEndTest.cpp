// A stop asked for from outside (SIGTERM, SIGINT, SIGHUP) ends a run as closing the window does: the
// quit notice, a final save, and an exit status of 128 + the signal's number.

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

#include "tests/support/HeadlessEngine.h"

namespace {

struct StoppedRun {
    int status = -1;  // from waitpid
    std::string out;
    std::string err;
};

/// Starts the game with `args`, waits until it has finished two games (a drawn run: two seconds), sends
/// `signal`, and collects what it wrote once it has gone.
StoppedRun RunAndStop(const std::vector<std::string>& args, int signal, const std::filesystem::path& errFile,
                      bool window) {
    StoppedRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        if (window) {  // drawn offscreen: no display needed
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            // Mesa's leaks and mismatched frees would fail an address-sanitizer build's run, as for the
            // drawing tests; no effect in other builds.
            setenv("ASAN_OPTIONS", "detect_leaks=0:alloc_dealloc_mismatch=0", 0);
        }
        dup2(out[1], STDOUT_FILENO);
        std::FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(TALL_ORDER_EXECUTABLE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TALL_ORDER_EXECUTABLE, argv.data());
        _exit(127);
    }
    close(out[1]);
    bool sent = false;
    if (window) {
        // A drawn run plays in real time: stop it once it is under way, without waiting for games.
        sleep(2);
        kill(pid, signal);
        sent = true;
    }
    std::FILE* in = fdopen(out[0], "r");
    char line[512];
    int games = 0;
    while (std::fgets(line, sizeof line, in)) {
        run.out += line;
        if (std::string(line).rfind("game ", 0) == 0 && ++games == 2 && !sent) {
            kill(pid, signal);
            sent = true;
        }
    }
    std::fclose(in);
    if (!sent) kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
    std::ifstream e(errFile);
    std::stringstream all;
    all << e.rdbuf();
    run.err = all.str();
    return run;
}

struct Case {
    const char* name;
    int signal;
    bool window;
};

class QuitSignalEndToEndTest : public ::testing::TestWithParam<Case> {};

TEST_P(QuitSignalEndToEndTest, AStopFromOutsideQuitsCleanlyAndSaves) {
    const Case& c = GetParam();
    TestSupport::TempDirectory dir;
    // --verbose: the stop is told at the information level, which the console shows only on request.
    std::vector<std::string> args{"--autoplay", "--verbose",  "--games",
                                  "1000000",    "--data-dir", dir.Path().string()};
    if (!c.window) args.insert(args.begin(), "--headless");
    if (c.window) args.insert(args.end(), {"--mute", "--width", "135", "--height", "240"});
    const StoppedRun run = RunAndStop(args, c.signal, dir.Path() / "stderr.txt", c.window);
    if (c.window) {
        ASSERT_EQ(run.err.find("running headless"), std::string::npos) << run.err;
    }

    ASSERT_TRUE(WIFEXITED(run.status))
        << "killed by signal " << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0);
    EXPECT_EQ(WEXITSTATUS(run.status), 128 + c.signal);
    EXPECT_NE(run.err.find(std::string("stopped by ") + c.name), std::string::npos) << run.err;

    // The best score of the games reported so far is in preference storage.
    int best = -1;
    const std::regex line(R"(game \d+ score \d+ best (\d+))");
    std::istringstream in(run.out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line)) best = std::stoi(m[1]);
    }
    if (c.window && best < 0) return;  // stopped before its first game ended: nothing new to store
    ASSERT_GE(best, 0) << run.out;
    std::ifstream prefs(dir.Path() / "prefs.json");
    ASSERT_TRUE(prefs.is_open());
    const nlohmann::json stored = nlohmann::json::parse(prefs);
    EXPECT_GE(stored["values"]["HighScoreSaveDataKey"]["int"].get<int>(), best);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalEndToEndTest,
                         ::testing::Values(Case{"SIGTERM", SIGTERM, false}, Case{"SIGINT", SIGINT, false},
                                           Case{"SIGHUP", SIGHUP, false}, Case{"SIGHUP", SIGHUP, true}),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    (info.param.window ? "Window" : "Headless");
                         });

}  // namespace
