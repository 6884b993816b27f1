#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock/TamperResistantClock.h"

// The universal "now" moves with the clock since boot from the instant it started at, whatever the wall
// clock does meanwhile: the daily burger's day cannot be moved on by setting the device's clock.
TEST(TamperResistantClockTest, TheUniversalNowAdvancesWithTheTimeSinceBootOnly) {
    using namespace std::chrono;
    nanoseconds sinceBoot = hours(5);
    const system_clock::time_point start = sys_days(year(2027) / 1 / 5) + hours(23) + minutes(59);
    const Clock::TamperResistantClock clock(start, [&sinceBoot] { return sinceBoot; });
    EXPECT_EQ(clock.UniversalNow(), start);
    sinceBoot += minutes(2);
    EXPECT_EQ(clock.UniversalNow(), start + minutes(2));
    EXPECT_EQ(floor<days>(clock.UniversalNow()), sys_days(year(2027) / 1 / 6));
}
