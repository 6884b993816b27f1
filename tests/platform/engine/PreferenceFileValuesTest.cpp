#include "platform/engine/PreferenceFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "tests/support/HeadlessEngine.h"

// Values JSON cannot hold must not damage the file for every other entry.
TEST(PreferenceFileValuesTest, UnstorableValuesLoseOnlyThemselves) {
    TestSupport::TempDirectory dir;
    TestSupport::LogCapture log;
    const auto file = dir.Path() / "prefs.json";
    {
        Engine::PreferenceFile prefs(file);
        prefs.Set("HighScoreSaveDataKey", 12);
        prefs.Set("infinite", std::numeric_limits<float>::infinity());
        prefs.Set("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.Set("bytes", std::string("\xff" "ok"));
        ASSERT_TRUE(prefs.Write());
    }
    Engine::PreferenceFile again(file);
    again.Load();
    ASSERT_NE(again.Find("HighScoreSaveDataKey"), nullptr);
    EXPECT_EQ(*again.Find("HighScoreSaveDataKey"), Engine::PreferenceFile::Value(12));
    EXPECT_EQ(again.Find("infinite"), nullptr);
    EXPECT_EQ(again.Find("nan"), nullptr);
    ASSERT_NE(again.Find("bytes"), nullptr);
    EXPECT_EQ(std::get<std::string>(*again.Find("bytes")), "\xef\xbf\xbdok");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cannot store"), 2);
}

TEST(PreferenceFileValuesTest, AFloatBeyondTheFloatRangeIsADamagedFile) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::ofstream(file) << R"({"version":1,"values":{"a":{"float":1e300}}})";
    Engine::PreferenceFile prefs(file);
    prefs.Load();
    EXPECT_EQ(prefs.Find("a"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.damaged-1"));
}
