// Where the preferences go: a --data-dir that cannot be a folder is refused like any bad option; a
// default folder that cannot be used means play without saving after one warning; the bot's games keep
// nothing in the player's folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out;  // standard output and error together
};

// Runs the game through the shell from `dir`, with `prefix` before it (environment, a user change).
Outcome Game(const std::filesystem::path& dir, const std::string& prefix, const std::string& args) {
    Outcome o;
    o.status = TestSupport::Shell("cd '" + dir.string() + "' && " + prefix + " timeout 60 '" +
                                      TALL_ORDER_EXECUTABLE + "' " + args + " 2>&1",
                                  &o.out);
    return o;
}

int LinesWith(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) n += l.find(fragment) != std::string::npos;
    return n;
}

int GameLines(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) n += l.rfind("game ", 0) == 0;
    return n;
}

}  // namespace

TEST(DataDirectoryEndToEndTest, ADataDirThatCannotBeAFolderIsRefusedWithOneLine) {
    TestSupport::TempDirectory dir;
    std::ofstream(dir.Path() / "file") << "not a folder";
    std::filesystem::create_symlink("loop-b", dir.Path() / "loop-a");
    std::filesystem::create_symlink("loop-a", dir.Path() / "loop-b");
    const std::string tooLong(300, 'x');
    for (const std::string& dataDir :
         std::vector<std::string>{"file", "file/below", "loop-a/data", tooLong}) {
        SCOPED_TRACE(dataDir);
        const Outcome o = Game(dir.Path(), "", "--headless --autoplay --games 1 --data-dir " + dataDir);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_EQ(LinesWith(o.out, "--data-dir: cannot keep preferences in " + dataDir + ": "), 1) << o.out;
        EXPECT_EQ(GameLines(o.out), 0) << o.out;
    }
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "file"), 12u);
}

TEST(DataDirectoryEndToEndTest, ADefaultFolderThatCannotBeUsedMeansPlayWithoutSavingAndOneWarning) {
    // Neither variable set and the working folder deleted: there is no folder to name at all.
    {
        TestSupport::TempDirectory dir;
        const Outcome o =
            Game(dir.Path(), "mkdir gone && cd gone && rmdir ../gone && env -u HOME -u XDG_DATA_HOME",
                 "--headless --frames 30");
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_EQ(LinesWith(o.out, "they are not saved in this run"), 1) << o.out;
    }
    // The home folder closed to this user: one warning naming the file, and the games are played.
    {
        TestSupport::TempDirectory dir;
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
        std::filesystem::create_directories(dir.Path() / "home" / ".local" / "share");
        std::filesystem::permissions(dir.Path() / "home", std::filesystem::perms::owner_all);
        const std::string user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
        if (::geteuid() != 0) std::filesystem::permissions(dir.Path() / "home", std::filesystem::perms::none);
        const Outcome o =
            Game(dir.Path(), "env -u XDG_DATA_HOME HOME='" + (dir.Path() / "home").string() + "' " + user,
                 "--headless --frames 30");
        std::filesystem::permissions(dir.Path() / "home", std::filesystem::perms::owner_all);
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_EQ(LinesWith(o.out, "prefs.json"), 1) << o.out;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "home" / ".local" / "share" / "tall-order"));
    }
}

TEST(DataDirectoryEndToEndTest, TheBotsGamesWithoutADataDirLeaveThePlayersPreferencesAlone) {
    TestSupport::TempDirectory dir;
    const auto prefs = dir.Path() / "xdg" / "tall-order" / "prefs.json";
    std::filesystem::create_directories(prefs.parent_path());
    const std::string players = R"({"values":{"HighScoreSaveDataKey":{"int":50}},"version":1})";
    std::ofstream(prefs) << players;
    const std::string env = "XDG_DATA_HOME='" + (dir.Path() / "xdg").string() + "'";
    const Outcome asked = Game(dir.Path(), "env " + env, "--headless --autoplay --games 3 --seed 7");
    EXPECT_EQ(asked.status, 0) << asked.out;
    EXPECT_EQ(GameLines(asked.out), 3) << asked.out;
    // The bot starts from nothing: its best is its own, not the player's 50.
    EXPECT_EQ(LinesWith(asked.out, "best 50"), 0) << asked.out;
    const std::string first = asked.out.substr(asked.out.find("game 1 score "));
    const std::string score = first.substr(13, first.find(' ', 13) - 13);
    EXPECT_EQ(first.rfind("game 1 score " + score + " best " + score + "\n", 0), 0) << asked.out;
    // Without a display the bot plays three games in the player's stead.
    const Outcome fallback =
        Game(dir.Path(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env, "");
    EXPECT_EQ(GameLines(fallback.out), 3) << fallback.out;
    std::ifstream in(prefs);
    std::stringstream now;
    now << in.rdbuf();
    EXPECT_EQ(now.str(), players);
    // With a folder of its own it keeps what it played.
    const Outcome own = Game(dir.Path(), "", "--headless --autoplay --games 1 --seed 7 --data-dir bot");
    EXPECT_EQ(own.status, 0) << own.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "bot" / "prefs.json"));
}
