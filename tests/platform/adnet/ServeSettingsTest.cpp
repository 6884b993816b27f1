// The stand-in network's serving profiles are outside input: every field is held to its range, and a
// bad one is named and falls back to its default without costing the others.
#include <gtest/gtest.h>

#include <functional>

#include "platform/adnet/ServeSettings.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using AdNetwork::ServeSettings;
using Engine::LogLevel;

// Takes bare JSON members without braces and wraps them as the one profile "p": "seed":0 becomes
// {"profiles":{"p":{"seed":0}}}. Several members must already be joined by commas.
std::optional<ServeSettings> Profile(const std::string& fields) {
    return ServeSettings::FromText(R"({"profiles":{"p":{)" + fields + "}}}", "p");
}

// Each row spoils one field and sets another correctly, then checks three things: the bad field
// has its default, the good one has its new value, and the single warning names the bad field.
TEST(ServeSettingsTest, AValueOutOfItsRangeIsNamedAndKeepsItsDefault) {
    struct Case {
        const char* field;
        const char* value;
        std::function<bool(const ServeSettings&)> isDefault;
    };
    // Defaults are read from a fresh object rather than written out as numbers, so changing a
    // default does not break the rows. The checks hold it by reference, so it must outlive the
    // table.
    const ServeSettings d;
    const auto fill = [&](const ServeSettings& s) { return s.FillRate == d.FillRate; };
    const auto latency = [&](const ServeSettings& s) { return s.LoadLatency == d.LoadLatency; };
    const auto ready = [&](const ServeSettings& s) { return s.ReadyDelay == d.ReadyDelay; };
    const auto seed = [&](const ServeSettings& s) { return s.Seed == d.Seed; };
    // The rows cover values below and above the range, values of the wrong JSON type, and numbers
    // too large for the type: 1e39 is beyond a float, and 4294967296 is one more than the largest
    // seed accepted.
    const Case cases[] = {
        {"loadLatency", "1e300", latency},
        {"loadLatency", "-0.5", latency},
        {"loadLatency", "\"soon\"", latency},
        {"readyDelay", "1e300", ready},
        {"readyDelay", "-1", ready},
        {"latencyJitter", "-1", [&](const ServeSettings& s) { return s.LatencyJitter == d.LatencyJitter; }},
        {"fillRate", "1.5", fill},
        {"fillRate", "-0.1", fill},
        {"fillRate", "null", fill},
        {"rewardCountdown", "1e39",
         [&](const ServeSettings& s) { return s.RewardCountdown == d.RewardCountdown; }},
        {"rewardAmount", "-1e300", [&](const ServeSettings& s) { return s.RewardAmount == d.RewardAmount; }},
        {"seed", "-1", seed},
        {"seed", "1e300", seed},
        {"seed", "4294967296", seed},
        {"failureMessage", "5", [&](const ServeSettings& s) { return s.FailureMessage == d.FailureMessage; }},
        {"rewardType", "[]", [&](const ServeSettings& s) { return s.RewardType == d.RewardType; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // A new capture for each row, so the counts below start from zero.
        TestSupport::LogCapture log;
        // A good field beside the bad one is still taken.
        const std::string other =
            std::string(c.field) == "loadLatency" ? R"("readyDelay":0.5)" : R"("loadLatency":0.5)";
        // For the row fillRate 1.5 this builds "fillRate":1.5,"loadLatency":0.5. When loadLatency
        // is itself the bad field, readyDelay takes the good value, so no key appears twice.
        std::string fields = "\"";
        fields.append(c.field).append("\":").append(c.value).append(",").append(other);
        const auto s = Profile(fields);
        ASSERT_TRUE(s);
        EXPECT_TRUE(c.isDefault(*s));
        EXPECT_EQ(std::string(c.field) == "loadLatency" ? s->ReadyDelay : s->LoadLatency, 0.5);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // The space before the name and the " is " after it make the whole field name match, not
        // just the end of a longer one. With the total of 1 above, this also shows that the good
        // field caused no warning.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string(" ") + c.field + " is "), 1);
    }
}

// The limits are inclusive. An empty log matters as much as the values: a default that happened to
// equal the edge would hide a refused field, but its warning would not.
TEST(ServeSettingsTest, TheEdgesOfEachRangeAreTaken) {
    TestSupport::LogCapture log;
    const auto low = Profile(R"("fillRate":0,"loadLatency":0,"latencyJitter":0,"readyDelay":0,"seed":0)");
    const auto high = Profile(R"("fillRate":1,"loadLatency":3600,"readyDelay":3600,"seed":4294967295)");
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->FillRate, 0.0);
    EXPECT_EQ(low->LoadLatency, 0.0);
    EXPECT_EQ(low->Seed, 0u);
    EXPECT_EQ(high->LoadLatency, ServeSettings::MaximumDelay);
    EXPECT_EQ(high->Seed, 4294967295u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The parser's message quotes what it stopped at: the warning carries only a short, printable piece.
TEST(ServeSettingsTest, MalformedSettingsAreQuotedShortAndPrintable) {
    TestSupport::LogCapture log;
    // A string that is never closed, made of bytes that are not valid UTF-8, so quoting it whole
    // would be both huge and unprintable.
    EXPECT_FALSE(ServeSettings::FromText("{\"profiles\": \"" + std::string(100000, '\xff'), "p"));
    // A broken literal followed by control bytes and an escape sequence that clears a terminal,
    // none of which may reach the log.
    EXPECT_FALSE(ServeSettings::FromText(
        std::string("{\"profiles\": tru\x01\x02\x1b[2J") + std::string(5000, 'e'), "p"));
    ASSERT_EQ(log.Count(LogLevel::Warning, "malformed"), 2);
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.text.size(), 250u);
        // Accepts printable ASCII only, 0x20 to 0x7e. Where char is signed, bytes from 0x80 up are
        // negative and fail the first comparison; where it is unsigned, they fail the second.
        for (char c : line.text) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line.text;
    }
}

}  // namespace
