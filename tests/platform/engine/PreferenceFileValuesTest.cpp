// What the preference file holds: every value comes back as it was set, whatever its bytes, files
// written before keep reading, and one bad entry costs only itself.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/PreferenceFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::PreferenceFile;
using Value = PreferenceFile::Value;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Values JSON cannot hold must not damage the file for every other entry.
TEST(PreferenceFileValuesTest, UnstorableFloatsLoseOnlyThemselves) {
    TestSupport::TempDirectory dir;
    TestSupport::LogCapture log;
    const auto file = dir.Path() / "prefs.json";
    {
        PreferenceFile prefs(file);
        prefs.Set("HighScoreSaveDataKey", 12);
        prefs.Set("infinite", std::numeric_limits<float>::infinity());
        prefs.Set("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Write());
        // What is in memory after a write is what the file holds.
        EXPECT_EQ(prefs.Find("nan"), nullptr);
    }
    PreferenceFile again(file);
    again.Load();
    ASSERT_NE(again.Find("HighScoreSaveDataKey"), nullptr);
    EXPECT_EQ(*again.Find("HighScoreSaveDataKey"), Value(12));
    EXPECT_EQ(again.Find("infinite"), nullptr);
    EXPECT_EQ(again.Find("nan"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cannot store"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "damaged"), 0);
}

// Floats are written in the project's one number form, the shortest plain decimal that reads back as
// the same float, never an exponent nor the digits of its double; and they read back bit for bit.
TEST(PreferenceFileValuesTest, FloatsAreWrittenAsShortestPlainDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},         {1e-30f, "0.000000000000000000000000000001"},
        {-2.5f, "-2.5"},       {3.0f, "3"},
        {100000.0f, "100000"}, {FLT_MAX, "340282350000000000000000000000000000000"},
        {FLT_MIN, nullptr},    {std::numeric_limits<float>::denorm_min(), nullptr},
        {-0.0f, nullptr},      {16777216.0f, "16777216"},
        {0.3f, "0.3"},
    };
    const auto key = [](std::size_t i) {
        std::string k = "f";
        k += std::to_string(i);
        return k;
    };
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    {
        PreferenceFile prefs(file);
        for (std::size_t i = 0; i < std::size(cases); ++i) prefs.Set(key(i), cases[i].value);
        ASSERT_TRUE(prefs.Write());
    }
    const std::string text = ReadFile(file);
    for (const Case& c : cases) {
        if (!c.text) continue;
        std::string line = "\"float\": ";
        line += c.text;
        line += '\n';
        EXPECT_NE(text.find(line), std::string::npos) << c.text;
    }
    const std::size_t values = text.find("\"values\"") + 8;
    EXPECT_EQ(text.substr(values, text.find("\"version\"") - values).find_first_of("eE"), std::string::npos)
        << text;
    PreferenceFile again(file);
    again.Load();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Value* v = again.Find(key(i));
        ASSERT_NE(v, nullptr) << i;
        ASSERT_TRUE(std::holds_alternative<float>(*v)) << i;
        const float back = std::get<float>(*v);
        EXPECT_EQ(std::memcmp(&back, &cases[i].value, sizeof back), 0) << i << ": " << back;
    }
}

// Keys and texts that are not UTF-8 (JSON text cannot carry them) come back byte for byte, beside the
// ordinary entries, which keep the plain form that every earlier file has.
TEST(PreferenceFileValuesTest, KeysAndTextsComeBackByteForByte) {
    struct Case {
        std::string key;
        Value value;
    };
    const std::vector<Case> cases = {
        {"bad", std::string("\xff\xfe")},
        {"k\xff", std::string("plain")},
        {"k\xfe", 7},
        {"overlong", std::string("\xc0\x80")},
        {"surrogate", std::string("\xed\xa0\x80")},
        {"cut", std::string("ab\xe2\x82")},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"utf8", std::string("Chef \xc3\xb8 \xf0\x9f\x8d\x94")},
        {"", std::string("empty key")},
    };
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    {
        PreferenceFile prefs(file);
        for (const Case& c : cases) prefs.Set(c.key, c.value);
        ASSERT_TRUE(prefs.Write());
    }
    TestSupport::LogCapture log;
    PreferenceFile again(file);
    again.Load();
    for (const Case& c : cases) {
        const Value* v = again.Find(c.key);
        ASSERT_NE(v, nullptr) << testing::PrintToString(c.key);
        EXPECT_EQ(*v, c.value) << testing::PrintToString(c.key);
    }
    EXPECT_EQ(log.Lines().size(), 0u);

    const nlohmann::json doc = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(doc["values"]["utf8"]["string"], "Chef \xc3\xb8 \xf0\x9f\x8d\x94");
    EXPECT_FALSE(doc["values"].contains("bad"));
}

TEST(PreferenceFileValuesTest, AFileInTheEarlierShapeReads) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::ofstream(file) << R"({
  "values": {
    "HighScoreSaveDataKey": {"int": 42},
    "name": {"string": "Chef \u00f8"},
    "volume": {"float": 0.25},
    "whole": {"float": 3},
    "max": {"float": 3.4028235e+38},
    "low": {"int": -2147483648}
  },
  "version": 1
})";
    TestSupport::LogCapture log;
    PreferenceFile prefs(file);
    prefs.Load();
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(*prefs.Find("HighScoreSaveDataKey"), Value(42));
    EXPECT_EQ(*prefs.Find("name"), Value(std::string("Chef \xc3\xb8")));
    EXPECT_EQ(*prefs.Find("volume"), Value(0.25f));
    EXPECT_EQ(*prefs.Find("whole"), Value(3.0f));
    EXPECT_EQ(*prefs.Find("max"), Value(FLT_MAX));
    EXPECT_EQ(*prefs.Find("low"), Value(std::numeric_limits<int>::min()));
}

// Each bad entry is named; the good ones stay, and the file is kept aside whole.
TEST(PreferenceFileValuesTest, APartlyDamagedFileKeepsItsGoodEntries) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    const std::string content = R"({"version":1,"values":{
        "HighScoreSaveDataKey":{"int":17},
        "name":{"string":"ok"},
        "unknown":{"bool":true},
        "huge":{"float":1e300},
        "wide":{"int":99999999999},
        "unsigned":{"int":18446744073709551615},
        "fraction":{"int":2.5},
        "bare":5,
        "two":{"int":1,"float":1.0}
    },"hex":{"zz":{"string":"00"},"6b":{"string":"abc"},"6869":{"string":"6869"}}})";
    std::ofstream(file) << content;
    TestSupport::LogCapture log;
    {
        PreferenceFile prefs(file);
        prefs.Load();
        EXPECT_EQ(*prefs.Find("HighScoreSaveDataKey"), Value(17));
        EXPECT_EQ(*prefs.Find("name"), Value(std::string("ok")));
        EXPECT_EQ(*prefs.Find("hi"), Value(std::string("hi")));
        for (const char* bad : {"\"unknown\"", "\"huge\"", "\"wide\"", "\"unsigned\"", "\"fraction\"",
                                "\"bare\"", "\"two\"", "\"zz\"", "\"6b\""})
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, bad), 1) << bad;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "kept aside as prefs.json.damaged-1"), 1);
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.damaged-1"), content);
        // What was kept is written again without being asked.
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Write());
    }
    PreferenceFile again(file);
    again.Load();
    EXPECT_EQ(*again.Find("HighScoreSaveDataKey"), Value(17));
    EXPECT_EQ(*again.Find("hi"), Value(std::string("hi")));
    EXPECT_EQ(again.Find("unknown"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

// A key given twice has no one value: whichever a reader took would be a guess (the best score, 777
// then 5, read as 5 with no word). It is damage like any other: named, left out, the file kept aside.
TEST(PreferenceFileValuesTest, AKeyGivenTwiceIsDamage) {
    struct Case {
        const char* name;
        const char* content;
        const char* named;  // what the warning names
        bool othersKept;
    };
    const Case cases[] = {
        {"an entry", R"({"version":1,"values":{"HighScoreSaveDataKey":{"int":777},"other":{"int":1},
            "HighScoreSaveDataKey":{"int":5}}})",
         "\"HighScoreSaveDataKey\" appears more than once", true},
        {"a type within an entry", R"({"version":1,"values":{"HighScoreSaveDataKey":{"int":777,"int":5},
            "other":{"int":1}}})",
         "\"HighScoreSaveDataKey\" appears more than once", true},
        {"an encoded entry", R"({"version":1,"values":{"other":{"int":1}},
            "hex":{"6869":{"string":"00"},"6869":{"string":"01"}}})",
         "\"6869\" appears more than once", true},
        {"the values themselves", R"({"version":1,"values":{"HighScoreSaveDataKey":{"int":777}},
            "values":{"HighScoreSaveDataKey":{"int":5},"other":{"int":1}}})",
         "\"values\" appears more than once", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDirectory dir;
        const auto file = dir.Path() / "prefs.json";
        std::ofstream(file) << c.content;
        TestSupport::LogCapture log;
        PreferenceFile prefs(file);
        prefs.Load();
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, c.named), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "kept aside as prefs.json.damaged-1"), 1);
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.damaged-1"), c.content);
        EXPECT_EQ(prefs.Find("HighScoreSaveDataKey"), nullptr);
        EXPECT_EQ(prefs.Find("hi"), nullptr);
        EXPECT_EQ(prefs.Find("other") != nullptr, c.othersKept);
    }
}

// A store must always be writable whole: a new key that would take it past the file's limit is refused
// when it is set, with one warning, and what is already kept (a best score that rises) still changes.
// A file made too large elsewhere fails the write once, and is not tried again until something changes.
TEST(PreferenceFileValuesTest, TheStoreNeverGrowsPastWhatTheFileCanHold) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    TestSupport::LogCapture log;
    PreferenceFile prefs(file);
    prefs.Load();
    prefs.Set("HighScoreSaveDataKey", 9);
    int kept = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string k = "key-";
        k += std::to_string(i);
        prefs.Set(k, std::string(20, 'x'));
        if (prefs.Find(k)) ++kept;
    }
    EXPECT_GT(kept, 10000);
    EXPECT_LT(kept, 30000);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "larger than 1 MB"), 1);
    prefs.Set("HighScoreSaveDataKey", 10);  // 9 to 10: one more digit, still kept
    EXPECT_EQ(*prefs.Find("HighScoreSaveDataKey"), Value(10));
    ASSERT_TRUE(prefs.Write());
    EXPECT_LE(std::filesystem::file_size(file), PreferenceFile::MaximumSize);
    PreferenceFile again(file);
    again.Load();
    EXPECT_EQ(*again.Find("HighScoreSaveDataKey"), Value(10));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    // Another instance that knows no limit fills the file: this store's change no longer fits beside it.
    const auto shared = dir.Path() / "shared.json";
    PreferenceFile small(shared);
    small.Load();
    small.Set("name", std::string(300, 'n'));
    std::ofstream(shared) << R"({"version":1,"values":{"pad":{"string":")"
                          << std::string(PreferenceFile::MaximumSize - 200, 'p') << R"("}}})";
    EXPECT_FALSE(small.Write());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "larger than 1 MB"), 1);
    EXPECT_FALSE(small.IsDirty()) << "a write that cannot succeed is not retried at every chance";
    small.Set("HighScoreSaveDataKey", 12);
    EXPECT_TRUE(small.IsDirty());
}

}  // namespace
