// Another program holding the preference file's lock: the game plays on at full speed, retries its
// saves later, and its final save still waits its turn.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

// Holds an exclusive lock on `file` in a child process for `seconds`, then lets it go.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& file, unsigned seconds) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            if (::write(ready[1], "x", 1) != 1) ::_exit(1);
            ::sleep(seconds);
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        locked_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool Locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

int HighestBest(const std::string& out) {
    int best = -1;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        int n = 0, score = 0, b = 0;
        if (std::sscanf(l.c_str(), "game %d score %d best %d", &n, &score, &b) == 3) best = std::max(best, b);
    }
    return best;
}

}  // namespace

TEST(SharedPreferencesEndToEndTest, ALockHeldElsewhereNeitherSlowsTheGamesNorLosesTheFinalSave) {
    TestSupport::TempDirectory dir;
    const auto data = dir.Path() / "d";
    std::filesystem::create_directories(data);
    const std::string game = std::string("'") + TALL_ORDER_EXECUTABLE +
                             "' --headless --autoplay --seed 1 --data-dir '" + data.string() + "' ";
    {
        // Held for longer than the run: each save tried during play finds it taken and does not wait. Ten
        // headless games take a fraction of a second; waiting two seconds a save took far longer than the
        // timeout, which only keeps a hang from stalling the suite.
        LockHolder lock(data / "prefs.json.lock", 60);
        ASSERT_TRUE(lock.Locked());
        std::string out;
        const int status = TestSupport::Shell("timeout 15 " + game + "--games 10 2>&1", &out);
        EXPECT_EQ(status, 0) << out;
        std::istringstream lines(out);
        int games = 0, lockErrors = 0;
        for (std::string l; std::getline(lines, l);) {
            games += l.rfind("game ", 0) == 0;
            lockErrors += l.find("holds its lock") != std::string::npos;
        }
        EXPECT_EQ(games, 10) << out;
        EXPECT_EQ(lockErrors, 1) << out;  // told once, not at every retry
        EXPECT_FALSE(std::filesystem::exists(data / "prefs.json"));
    }
    {
        // Let go a moment after the games end: the final save waits as long and keeps the best.
        LockHolder lock(data / "prefs.json.lock", 1);
        ASSERT_TRUE(lock.Locked());
        std::string out;
        const int status = TestSupport::Shell("timeout 15 " + game + "--games 3 2>&1", &out);
        EXPECT_EQ(status, 0) << out;
        std::ifstream in(data / "prefs.json");
        ASSERT_TRUE(in) << out;
        EXPECT_EQ(nlohmann::json::parse(in)["values"]["HighScoreSaveDataKey"]["int"].get<int>(),
                  HighestBest(out));
    }
}
