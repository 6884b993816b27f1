// Several game instances on one data directory: each write merges into what the others wrote, so the
// file is always whole, a best score never goes down and no instance undoes another's values.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "platform/engine/PreferenceFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::PreferenceFile;

// One instance playing: its score climbs, and like the game it sets the best score only when its
// score passes the best score it reads, which may be older than the file by then. Its own counter tells
// whether anyone undid its writes. Like the game, a save that finds another instance writing is tried
// again at the next chance, and the last one waits its turn.
[[noreturn]] void Play(const std::filesystem::path& file, int id, int rounds) {
    TestSupport::LogCapture log;
    PreferenceFile prefs(file);
    prefs.Load();
    std::mt19937 gen(static_cast<unsigned>(id));
    int score = 0;
    for (int round = 1; round <= rounds; ++round) {
        score = gen() % 40 == 0 ? 0 : score + 1;
        const PreferenceFile::Value* best = prefs.Find("HighScoreSaveDataKey");
        if (score > (best ? std::get<int>(*best) : 0)) prefs.Set("HighScoreSaveDataKey", score);
        prefs.Set("rounds-" + std::to_string(id), round);
        // Like the game, it writes a while after a change, not at every change.
        if (round % 5 == 0) prefs.Write();
    }
    if (!prefs.Write(std::chrono::seconds(10))) ::_exit(2);
    for (const TestSupport::LogCapture::Line& line : log.Lines())
        if (line.text.find("another instance holds its lock") == std::string::npos) ::_exit(3);
    ::_exit(0);
}

TEST(PreferenceFileSharingTest, InstancesOnOneDirectoryNeverLowerTheBestOrUndoEachOther) {
    constexpr int Instances = 3;
    constexpr int Rounds = 300;
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::vector<pid_t> children;
    for (int id = 0; id < Instances; ++id) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) Play(file, id, Rounds);
        children.push_back(child);
    }

    // Watch the file while they write: whenever it is there it is whole, and the best only rises.
    int best = 0;
    int reads = 0;
    std::vector<int> statuses;
    while (statuses.size() < children.size()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            ASSERT_FALSE(text.str().empty());
            const nlohmann::json doc = nlohmann::json::parse(text.str());
            if (doc["values"].contains("HighScoreSaveDataKey")) {
                const int now = doc["values"]["HighScoreSaveDataKey"]["int"];
                ASSERT_GE(now, best);
                best = now;
            }
            ++reads;
        }
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done > 0) statuses.push_back(status);
    }
    for (int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the last write failed, 3: something else was logged";
    }

    PreferenceFile last(file);
    last.Load();
    for (int id = 0; id < Instances; ++id) {
        const PreferenceFile::Value* rounds = last.Find("rounds-" + std::to_string(id));
        ASSERT_NE(rounds, nullptr);
        EXPECT_EQ(*rounds, PreferenceFile::Value(Rounds));
    }
    EXPECT_GE(std::get<int>(*last.Find("HighScoreSaveDataKey")), best);
    EXPECT_GT(reads, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Two stores on one file, as two instances would have: each takes in what the other wrote. A key the
// other wrote wins over a change still waiting on the older view; the rest of that change waits on.
TEST(PreferenceFileSharingTest, ARefreshTakesInWhatAnotherInstanceWrote) {
    using Value = PreferenceFile::Value;
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    PreferenceFile a(file);
    PreferenceFile b(file);
    a.Load();
    b.Load();
    b.Set("HighScoreSaveDataKey", 20);
    b.Set("gone", 1);
    ASSERT_TRUE(b.Write());
    a.Refresh(1);
    ASSERT_NE(a.Find("HighScoreSaveDataKey"), nullptr);
    EXPECT_EQ(*a.Find("HighScoreSaveDataKey"), Value(20));
    EXPECT_FALSE(a.IsDirty());

    a.Set("HighScoreSaveDataKey", 11);  // raised on a view that is about to be old
    a.Set("mine", 5);
    b.Set("HighScoreSaveDataKey", 25);
    b.Erase("gone");
    ASSERT_TRUE(b.Write());
    a.Refresh(1);  // once per tick: nothing yet
    EXPECT_EQ(*a.Find("HighScoreSaveDataKey"), Value(11));
    a.Refresh(2);
    EXPECT_EQ(*a.Find("HighScoreSaveDataKey"), Value(25));
    EXPECT_EQ(a.Find("gone"), nullptr);
    EXPECT_EQ(*a.Find("mine"), Value(5));
    EXPECT_TRUE(a.IsDirty());
    ASSERT_TRUE(a.Write());

    b.Refresh(3);
    EXPECT_EQ(*b.Find("mine"), Value(5));
    EXPECT_EQ(*b.Find("HighScoreSaveDataKey"), Value(25));
    // Its own write changes nothing for a store: a refresh after it keeps a new change waiting.
    a.Set("mine", 6);
    a.Refresh(4);
    EXPECT_EQ(*a.Find("mine"), Value(6));
    EXPECT_TRUE(a.IsDirty());
}

// Another instance holding the lock: a save does not wait for it but fails, keeps its changes and goes
// through once the lock is free; a damaged file found at start is set aside by that first save, since
// setting it aside must not race the other's rename.
TEST(PreferenceFileSharingTest, ASaveThatFindsTheLockTakenKeepsItsChangesForTheNextOne) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::ofstream(file) << R"({"version":1,"values":{"kept":{"int":7},"bad":{"int":"x"}}})";
    const int other = ::open((dir.Path() / "prefs.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    TestSupport::LogCapture log;
    PreferenceFile prefs(file);
    prefs.Load();
    ASSERT_NE(prefs.Find("kept"), nullptr);
    EXPECT_EQ(*prefs.Find("kept"), PreferenceFile::Value(7));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    prefs.Set("HighScoreSaveDataKey", 12);
    EXPECT_FALSE(prefs.Write());
    EXPECT_FALSE(prefs.Write());
    EXPECT_EQ(log.Lines().size(), 0u);  // routine between instances: tried again later, without a word
    EXPECT_TRUE(prefs.IsDirty());
    // A last save that waited and still found it taken says so.
    EXPECT_FALSE(prefs.Write(std::chrono::milliseconds(20)));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "another instance holds its lock"), 1);
    ::close(other);  // the other instance is done

    ASSERT_TRUE(prefs.Write());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "kept aside as prefs.json.damaged-1"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.damaged-1"));
    PreferenceFile reread(file);
    reread.Load();
    EXPECT_EQ(*reread.Find("kept"), PreferenceFile::Value(7));
    EXPECT_EQ(*reread.Find("HighScoreSaveDataKey"), PreferenceFile::Value(12));
    EXPECT_EQ(reread.Find("bad"), nullptr);
}

// A best score only rises: declared so, the higher value wins wherever this store and the file disagree,
// whether the other instance wrote while this one's new best waited (at the write, and at a refresh)
// or wrote a lower one over it. Keys not declared so keep the rule that the newer write wins.
TEST(PreferenceFileSharingTest, AKeyKeptAtItsMaximumNeverFallsWhenInstancesMeet) {
    using Value = PreferenceFile::Value;
    struct Case {
        const char* name;
        bool refreshFirst;  // a takes in b's write before its own write, or meets it at the write
    };
    for (const Case& c : {Case{"at the write", false}, Case{"at a refresh", true}}) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDirectory dir;
        const auto file = dir.Path() / "prefs.json";
        PreferenceFile a(file);
        PreferenceFile b(file);
        for (PreferenceFile* p : {&a, &b}) {
            p->KeepMaximum("best");
            p->Load();
        }
        a.Set("best", 45);  // a's new best, not yet saved
        a.Set("other", 1);
        b.Set("best", 44);  // b's own, lower
        b.Set("other", 2);
        ASSERT_TRUE(b.Write());
        if (c.refreshFirst) {
            a.Refresh(1);
            EXPECT_EQ(*a.Find("best"), Value(45));
            EXPECT_EQ(*a.Find("other"), Value(2));  // the newer write wins
            EXPECT_TRUE(a.IsDirty());
        }
        ASSERT_TRUE(a.Write());
        b.Refresh(2);
        EXPECT_EQ(*b.Find("best"), Value(45));
        EXPECT_EQ(*b.Find("other"), Value(2));

        // b, holding 45 from the file, is overtaken by nothing: a lower value written over the file by
        // an instance that does not know the rule is not taken in, and is written back over.
        PreferenceFile unaware(file);
        unaware.Load();
        unaware.Set("best", 3);
        ASSERT_TRUE(unaware.Write());
        b.Refresh(3);
        EXPECT_EQ(*b.Find("best"), Value(45));
        ASSERT_TRUE(b.Write());
        PreferenceFile last(file);
        last.Load();
        EXPECT_EQ(*last.Find("best"), Value(45));
    }
}

// The file, or its whole folder, deleted while the game runs: nothing in memory is lost, and the next
// write puts every value back, with one warning.
TEST(PreferenceFileSharingTest, AFileDeletedFromUnderTheStoreIsWrittenAgainWhole) {
    using Value = PreferenceFile::Value;
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "folder" : "file");
        TestSupport::TempDirectory scratch;
        const auto dir = scratch.Path() / "data";
        const auto file = dir / "prefs.json";
        TestSupport::LogCapture log;
        PreferenceFile prefs(file);
        prefs.Load();
        prefs.Set("best", 44);
        prefs.Set("tutorial", 1);
        ASSERT_TRUE(prefs.Write());
        std::filesystem::remove_all(wholeFolder ? dir : file);
        prefs.Refresh(1);
        EXPECT_EQ(*prefs.Find("best"), Value(44));
        EXPECT_TRUE(prefs.IsDirty());  // saved again soon, even with no change of its own
        prefs.Set("sound", 0);
        ASSERT_TRUE(prefs.Write());
        ASSERT_NE(prefs.Find("tutorial"), nullptr);
        EXPECT_EQ(*prefs.Find("best"), Value(44));
        EXPECT_EQ(*prefs.Find("tutorial"), Value(1));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "was gone"), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        PreferenceFile reread(file);
        reread.Load();
        ASSERT_NE(reread.Find("best"), nullptr);
        ASSERT_NE(reread.Find("tutorial"), nullptr);
        ASSERT_NE(reread.Find("sound"), nullptr);
        EXPECT_EQ(*reread.Find("best"), Value(44));
        EXPECT_EQ(*reread.Find("tutorial"), Value(1));
        EXPECT_EQ(*reread.Find("sound"), Value(0));
    }
}

}  // namespace
