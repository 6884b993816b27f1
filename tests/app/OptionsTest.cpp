/*
 * Checks command-line parsing: each test hands ParseOptions a list of arguments and reads back the
 * options or the error text. An empty error means the list was accepted.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(OptionsTest, AutoplayGamesAndTraceAreRead) {
    const ParseResult r =
        ParseOptions({"--headless", "--autoplay", "--games", "20", "--seed", "7", "--trace", "t.jsonl"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.games, 20);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.traceFile, "t.jsonl");
    // With no arguments, games holds no value at all, so a caller can tell an absent --games from
    // a number given.
    const ParseResult none = ParseOptions({});
    EXPECT_FALSE(none.options.autoplay);
    EXPECT_FALSE(none.options.games.has_value());
    EXPECT_TRUE(none.options.traceFile.empty());
}

TEST(OptionsTest, AdsModeIsReadAndFillsByDefault) {
    EXPECT_EQ(ParseOptions({}).options.ads, "fill");
    for (const char* mode : {"fill", "nofill", "slow", "flaky"}) {
        const ParseResult r = ParseOptions({"--ads", mode});
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.ads, mode);
    }
}

// An option that ends the list lacks a value, while an empty string is a value and gets the
// option's own complaint. "-3" is likewise taken as the value of --games, not as another option.
TEST(OptionsTest, BadValuesNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--games", "0"}, "option --games needs a positive whole number, not '0'"},
        {{"--games", "-3"}, "option --games needs a positive whole number, not '-3'"},
        {{"--games", "five"}, "option --games needs a positive whole number, not 'five'"},
        {{"--games"}, "option --games needs a value"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--ads", "generous"}, "option --ads needs fill, nofill, slow or flaky, not 'generous'"},
        {{"--ads"}, "option --ads needs a value"},
        {{"--trace", ""}, "option --trace needs a file"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}
