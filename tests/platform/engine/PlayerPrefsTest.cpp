// Preference storage: values survive a restart, damaged files are kept aside, and a crash while writing
// never leaves a torn file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferenceFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::PlayerPrefs;
using TestSupport::HeadlessEngine;

using TestSupport::EmptyScene;

HeadlessEngine::Options In(const std::filesystem::path& dir) {
    return HeadlessEngine::Options::WithDataDirectory(dir);
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlayerPrefsTest, ValuesSurviveARestartOfTheEngine) {
    TestSupport::TempDirectory dir;
    {
        HeadlessEngine engine(EmptyScene(), In(dir.Path()));
        engine.Step(1);
        EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
        EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
        PlayerPrefs::SetInt("HighScoreSaveDataKey", 42);
        PlayerPrefs::SetFloat("volume", 0.25f);
        PlayerPrefs::SetString("name", "Chef \"Tall\" \xC3\xB8");
        engine.Runtime().Quit();
    }
    HeadlessEngine engine(EmptyScene(), In(dir.Path()));
    engine.Step(1);
    EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Chef \"Tall\" \xC3\xB8");
    // A key read with another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HighScoreSaveDataKey", 9.0f), 9.0f);
}

TEST(PlayerPrefsTest, AChangeIsWrittenByItselfAfterAFewSeconds) {
    TestSupport::TempDirectory dir;
    HeadlessEngine engine(EmptyScene(), In(dir.Path()));
    engine.Step(1);
    PlayerPrefs::SetInt("k", 1);
    engine.StepSeconds(0.5f);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));
    engine.StepSeconds(3.0f);
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.Path() / "prefs.json"))["values"]["k"]["int"], 1);
}

// The data folder deleted while the game runs, with nothing changed since: the best read afterwards is
// still the best, and the file is back a few seconds later.
TEST(PlayerPrefsTest, ADeletedDataFolderIsWrittenAgainByItself) {
    TestSupport::TempDirectory scratch;
    const auto dir = scratch.Path() / "data";
    HeadlessEngine engine(EmptyScene(), In(dir));
    engine.Step(1);
    PlayerPrefs::SetInt("HighScoreSaveDataKey", 44);
    PlayerPrefs::Save();
    std::filesystem::remove_all(dir);
    engine.Step(1);
    EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 44);
    engine.StepSeconds(3.0f);
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "prefs.json"))["values"]["HighScoreSaveDataKey"]["int"],
              44);
}

TEST(PlayerPrefsTest, PauseWritesPendingChanges) {
    // Going to the background writes also while the game holds its own pause (a pause menu open), when
    // behaviours hear no news of it: a hidden page or a phone's background may be the program's end.
    for (const bool gamePaused : {false, true}) {
        SCOPED_TRACE(gamePaused ? "game paused" : "game running");
        TestSupport::TempDirectory dir;
        HeadlessEngine engine(EmptyScene(), In(dir.Path()));
        engine.Step(1);
        if (gamePaused) {
            Engine::Application::SetPaused(true);
            engine.Step(1);
        }
        PlayerPrefs::SetInt("k", 3);
        engine.Backend().SimulatePause(true);
        engine.Step(1);
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json"));
    }
}

// The game reads its best score as an integer; stored as anything else it reads 0 and the next point
// replaces it, so the old value is warned about and kept in a copy of the file first.
TEST(PlayerPrefsTest, AValueOfTheWrongTypeIsWarnedAboutOnceAndItsFileKept) {
    TestSupport::TempDirectory dir;
    const std::string content =
        R"({"version":1,"values":{"HighScoreSaveDataKey":{"float":12.5},"other":{"int":1}}})";
    std::ofstream(dir.Path() / "prefs.json") << content;
    TestSupport::LogCapture log;
    HeadlessEngine engine(EmptyScene(), In(dir.Path()));
    engine.Step(1);
    EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"HighScoreSaveDataKey\" holds a float, not an integer"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.damaged-1"), content);
    PlayerPrefs::SetInt("HighScoreSaveDataKey", 1);
    PlayerPrefs::Save();
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path() / "prefs.json"));
    EXPECT_EQ(doc["values"]["HighScoreSaveDataKey"]["int"], 1);
    EXPECT_EQ(doc["values"]["other"]["int"], 1);
}

struct DamagedCase {
    const char* name;
    std::string content;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFileTest, IsKeptAsideWithAWarningAndDefaultsAreUsed) {
    TestSupport::TempDirectory dir;
    {
        std::ofstream out(dir.Path() / "prefs.json", std::ios::binary);
        out << GetParam().content;
    }
    TestSupport::LogCapture log;
    HeadlessEngine engine(EmptyScene(), In(dir.Path()));
    engine.Step(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "kept aside as prefs.json.damaged-1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 0);
    const auto aside = dir.Path() / "prefs.json.damaged-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), GetParam().content);
    // Play goes on and the next save is a sound file.
    PlayerPrefs::SetInt("HighScoreSaveDataKey", 5);
    PlayerPrefs::Save();
    EXPECT_EQ(
        nlohmann::json::parse(ReadFile(dir.Path() / "prefs.json"))["values"]["HighScoreSaveDataKey"]["int"],
        5);
}

std::string RandomBytes() {
    std::mt19937 gen(1234);
    std::string s(512, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    testing::Values(DamagedCase{"RandomBytes", RandomBytes()}, DamagedCase{"Empty", ""},
                    DamagedCase{"Truncated", R"({"version":1,"values":{"a":{"int":)"},
                    DamagedCase{"NotAnObject", "[1,2,3]"},
                    DamagedCase{"WrongValueType",
                                R"({"version":1,"values":{"HighScoreSaveDataKey":{"int":"ten"}}})"},
                    DamagedCase{"UnknownType", R"({"version":1,"values":{"a":{"bool":true}}})"},
                    DamagedCase{"IntOutOfRange", R"({"version":1,"values":{"a":{"int":99999999999}}})"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A child process rewrites the file as fast as it can; the parent kills it at random moments. Whatever
// is on disk afterwards must be one complete version.
TEST(PreferenceFileCrashTest, KilledWriterLeavesTheOldOrTheNewCompleteFile) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::mt19937 gen(99);
    int lastSeen = -1;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine::PreferenceFile prefs(file);
            prefs.Load();
            int n = prefs.Find("counter") ? std::get<int>(*prefs.Find("counter")) : 0;
            for (;;) {
                ++n;
                prefs.Set("counter", n);
                // A payload large enough that a torn write would be visible.
                prefs.Set("payload", std::string(4096 + n % 97, static_cast<char>('a' + n % 26)));
                prefs.Set("check", n * 7);
                prefs.Write();
            }
        }
        ::usleep(std::uniform_int_distribution<int>(500, 20000)(gen));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!std::filesystem::exists(file)) continue;                      // killed before the first rename
        const nlohmann::json doc = nlohmann::json::parse(ReadFile(file));  // throws on a torn file
        const int counter = doc["values"]["counter"]["int"];
        EXPECT_EQ(doc["values"]["check"]["int"].get<int>(), counter * 7);
        EXPECT_EQ(doc["values"]["payload"]["string"].get<std::string>().size(), 4096u + counter % 97);
        EXPECT_GE(counter, lastSeen);
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
