#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/flow/DailyProgress.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::PlayerPrefs;

DailyDate Day(const char* text) {
    return *DailyDate::Parse(text);
}

/// A running engine for preference storage, in a folder the test can read back from disk.
struct Storage {
    TestSupport::TempDirectory dir;
    TestSupport::HeadlessEngine engine{TestSupport::EmptyScene(),
                                       TestSupport::HeadlessEngine::Options::WithDataDirectory(dir.Path())};
    Storage() { engine.Step(); }
};

std::string Line(const DailyProgress::Outcome& o) {
    const DailyProgress::Standing& s = o.standing;
    return std::string(o.practice ? "practice" : "result") + " " +
           (s.result ? std::to_string(*s.result) : "none") + " best " + std::to_string(s.best) + " streak " +
           std::to_string(s.streak);
}

}  // namespace

TEST(DailyProgressTest, TheFirstGameOfADayIsItsResultAndTheStreakCountsDaysInARow) {
    Storage storage;
    const struct {
        const char* day;
        int score;
        const char* outcome;
    } games[] = {
        {"2027-01-03", 12, "result 12 best 12 streak 1"},
        {"2027-01-03", 30, "practice 12 best 12 streak 1"},  // a better second try changes nothing
        {"2027-01-04", 5, "result 5 best 12 streak 2"},      // the day after: the run goes on
        {"2027-01-05", 20, "result 20 best 20 streak 3"},
        {"2027-01-03", 40, "practice none best 20 streak 0"},  // an older day cannot make a result
        {"2027-01-07", 7, "result 7 best 20 streak 1"},        // a day missed: a new run
        {"2027-01-07", 0, "practice 7 best 20 streak 1"},
    };
    for (const auto& g : games)
        EXPECT_EQ(Line(DailyProgress::Record(Day(g.day), g.score)), g.outcome) << g.day << " " << g.score;
    EXPECT_EQ(PlayerPrefs::GetString(DailyProgress::DailyResultDateSaveDataKey), "2027-01-07");
    EXPECT_FALSE(PlayerPrefs::HasKey("HighScoreSaveDataKey"));
}

TEST(DailyProgressTest, TheStandingOfADayShowsAStreakOnlyWhileItCanGoOn) {
    Storage storage;
    DailyProgress::Record(Day("2027-01-04"), 9);
    DailyProgress::Record(Day("2027-01-05"), 3);
    EXPECT_EQ(Line({false, DailyProgress::Read(Day("2027-01-05"))}), "result 3 best 9 streak 2");
    EXPECT_EQ(Line({false, DailyProgress::Read(Day("2027-01-06"))}), "result none best 9 streak 2");
    EXPECT_EQ(Line({false, DailyProgress::Read(Day("2027-01-07"))}), "result none best 9 streak 0");
}

TEST(DailyProgressTest, AResultIsOnDiskAsSoonAsItIsRecorded) {
    Storage storage;
    DailyProgress::Record(Day("2027-01-05"), 14);
    // No quit, no pause, no wait: the file already holds it, so a kill now would not lose it.
    std::ifstream in(storage.engine.DataDirectory() / "prefs.json");
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(file.find("\"DailyResultDateSaveDataKey\""), std::string::npos) << file;
    EXPECT_NE(file.find("2027-01-05"), std::string::npos) << file;
    EXPECT_NE(file.find("\"DailyResultSaveDataKey\""), std::string::npos) << file;
}

TEST(DailyProgressTest, AStoredDateThatDoesNotReadCountsAsNoResult) {
    Storage storage;
    PlayerPrefs::SetString(DailyProgress::DailyResultDateSaveDataKey, "yesterday");
    PlayerPrefs::SetInt(DailyProgress::DailyStreakSaveDataKey, 40);
    EXPECT_EQ(Line(DailyProgress::Record(Day("2027-01-05"), 6)), "result 6 best 6 streak 1");
}
