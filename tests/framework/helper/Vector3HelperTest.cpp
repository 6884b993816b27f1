#include <gtest/gtest.h>

#include <cmath>

#include "framework/helper/Vector3Helper.h"

using Engine::Vector3;
using Keld::Helper::Vector3Helper;

TEST(Vector3HelperTest, FractionAlongTheLineIsUnclampedAndProjectsPointsOffTheLine) {
    struct Case {
        Vector3 a, b, value;
        float expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, 0.0f},   {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, 0.5f},
        {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 1.0f},   {{0, 0, 0}, {4, 0, 0}, {-2, 0, 0}, -0.5f},  // before a
        {{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, 1.5f},                                               // beyond b
        {{0, 0, 0}, {4, 0, 0}, {1, 3, -7}, 0.25f},  // off the line: its projection
        {{-2, 1, 0}, {2, 1, 0}, {0, 5, 0}, 0.5f},   // a path that does not start at the origin
        {{1, 1, 1}, {3, 3, 3}, {2, 2, 2}, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Vector3Helper::InverseLerp(c.a, c.b, c.value), c.expected)
            << "value " << c.value.x << "," << c.value.y << "," << c.value.z;
    }
}

TEST(Vector3HelperTest, EqualEndsDivideByZeroAndNeverPassTheHalfwayTest) {
    const Vector3 p{1, 2, 3};
    const float onPoint = Vector3Helper::InverseLerp(p, p, p);
    EXPECT_TRUE(std::isnan(onPoint));
    EXPECT_FALSE(onPoint >= 0.5f);
    // Off the point the numerator is 0 as well (d is zero), so it stays not-a-number.
    EXPECT_TRUE(std::isnan(Vector3Helper::InverseLerp(p, p, Vector3{5, 5, 5})));
}
