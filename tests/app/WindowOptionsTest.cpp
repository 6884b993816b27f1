/*
 * Checks the window and screenshot options of ParseOptions: values read together, defaults, the
 * size limit and the wording of errors.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Options that take a value are mixed with bare switches, so a switch that swallowed the next
// argument would spoil the values after it.
TEST(WindowOptionsTest, WindowAndScreenshotOptions) {
    const ParseResult r =
        ParseOptions({"--width", "720", "--height", "1280", "--fullscreen", "--mute", "--reduce-motion",
                      "--antialias", "--screenshot", "out.png", "--frames", "30"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.mute);
    EXPECT_TRUE(r.options.reduceMotion);
    EXPECT_TRUE(r.options.antialias);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.frames, 30);

    const ParseResult defaults = ParseOptions({});
    EXPECT_EQ(defaults.options.width, 540);
    EXPECT_EQ(defaults.options.height, 960);
    EXPECT_FALSE(defaults.options.fullscreen);
    EXPECT_FALSE(defaults.options.reduceMotion);
    EXPECT_FALSE(defaults.options.antialias);

    // 8192 is the largest size accepted; the bound is inclusive, and 8193 is refused in the next
    // test.
    const ParseResult largest = ParseOptions({"--width", "8192", "--height", "8192"});
    ASSERT_EQ(largest.error, "");
    EXPECT_EQ(largest.options.width, 8192);
}

// Besides single values, two rows check combinations: --screenshot needs --frames, and it excludes
// --headless. The --headless row gives --frames as well, so that the missing frame number cannot
// be the error reported.
TEST(WindowOptionsTest, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--width", "0"}, "option --width needs a whole number from 64 to 8192, not '0'"},
        {{"--height", "tall"}, "option --height needs a whole number from 64 to 8192, not 'tall'"},
        {{"--width", "16384"}, "option --width needs a whole number from 64 to 8192, not '16384'"},
        {{"--height", "8193"}, "option --height needs a whole number from 64 to 8192, not '8193'"},
        {{"--width"}, "option --width needs a value"},
        {{"--screenshot", "a.png"}, "option --screenshot needs --frames N to say which frame"},
        {{"--screenshot", "a.png", "--frames", "2", "--headless"},
         "option --screenshot draws a window; it cannot be combined with --headless"},
        {{"--screenshot", ""}, "option --screenshot needs a file"},
    };
    // The failing row is told by its first argument; the expected text tells apart rows that share
    // one.
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
}

}  // namespace
