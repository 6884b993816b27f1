// Where the window opens: whole inside the screen's usable area, in the proportions asked for.

#include <gtest/gtest.h>

#include "platform/sdl/WindowPlacement.h"

namespace {

using Engine::WindowPlacement;
using Rect = WindowPlacement::Rect;

TEST(WindowPlacementTest, TheWindowOpensWholeInsideTheUsableAreaInItsProportions) {
    struct Case {
        const char* name;
        int width, height;
        Rect usable;
        WindowPlacement::Frame frame;
        Rect expected;
    };
    const Case cases[] = {
        // A 1366 x 768 laptop screen with a 32-point panel at the top: centred on the whole screen the
        // window stood at y = -96, its top and bottom cut off.
        {"a short screen", 540, 960, {0, 32, 1366, 736}, {28, 2, 2, 2}, {484, 60, 397, 706}},
        {"room enough", 540, 960, {0, 0, 1920, 1080 + 200}, {}, {690, 160, 540, 960}},
        {"a second screen to the right", 540, 960, {1920, 0, 1280, 1024}, {}, {2290, 32, 540, 960}},
        {"a narrow screen", 800, 600, {0, 0, 400, 1000}, {}, {0, 350, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = WindowPlacement::Fit(c.width, c.height, c.usable, c.frame);
        // Whole inside the usable area, frame included.
        EXPECT_GE(r.x - c.frame.left, c.usable.x);
        EXPECT_GE(r.y - c.frame.top, c.usable.y);
        EXPECT_LE(r.x + r.width + c.frame.right, c.usable.x + c.usable.width);
        EXPECT_LE(r.y + r.height + c.frame.bottom, c.usable.y + c.usable.height);
        // Never larger than asked, and within a point of the proportions asked for.
        EXPECT_LE(r.width, c.width);
        EXPECT_LE(r.height, c.height);
        EXPECT_NEAR(static_cast<double>(r.width) / r.height, static_cast<double>(c.width) / c.height,
                    1.0 / r.height);
        EXPECT_EQ(r, c.expected);
    }
}

}  // namespace
