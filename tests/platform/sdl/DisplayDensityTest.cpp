#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdl/DisplayDensity.h"

namespace {

using Engine::DisplayDensity;

TEST(DisplayDensityTest, AReportNoDisplayCanHaveGivesTheFallback) {
    constexpr float fallback = 96.0f;
    struct Case {
        float reported;
        float expected;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), fallback},
        {std::numeric_limits<float>::infinity(), fallback},
        {0.0f, fallback},  // what a failed query leaves
        {-120.0f, fallback},
        {DisplayDensity::Lowest - 1.0f, fallback},
        {DisplayDensity::Highest + 1.0f, fallback},
        {DisplayDensity::Lowest, DisplayDensity::Lowest},
        {141.0f, 141.0f},
        {DisplayDensity::Highest, DisplayDensity::Highest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayDensity::Plausible(c.reported, fallback), c.expected) << c.reported;
}

TEST(DisplayDensityTest, UnitsPerMillimetreTakesTheWindowsScaleIntoAccount) {
    // A phone page: 160 CSS pixels to the inch drawn at two device pixels each, two pixels to a unit.
    EXPECT_FLOAT_EQ(DisplayDensity::UnitsPerMillimetre(2.0f * DisplayDensity::CssPixelsPerInch, 2.0f),
                    DisplayDensity::CssPixelsPerInch / 25.4f);
    // A small window shows each unit on half a pixel: twice the units to the millimetre.
    EXPECT_FLOAT_EQ(DisplayDensity::UnitsPerMillimetre(96.0f, 0.5f), 2.0f * 96.0f / 25.4f);
}

}  // namespace
