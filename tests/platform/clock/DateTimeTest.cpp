/*
 * Checks calendar arithmetic on tick counts, and a clock that takes the universal time once and
 * from then on adds the time since boot. The clock turns its moment into local time at each
 * reading, so a change of time zone shows at once. Most clock tests pass in their own
 * time-since-boot function and set TZ through ScopedEnvironment, which fixes the expected local
 * times whatever zone the machine is in. The last one reads the real process clock and so allows a
 * margin.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "platform/clock/DateTime.h"
#include "platform/clock/TamperResistantClock.h"
#include "tests/support/ScopedEnvironment.h"

TEST(DateTimeTest, FieldsRoundTripThroughTicksAcrossTheCalendar) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Both ends of the supported years, and the leap rule for centuries: 1600 and 2000 divide by
    // 400 and have a 29 February, while 1900 ends that month on the 28th.
    const Case cases[] = {{1, 1, 1, 0, 0, 0},     {1600, 2, 29, 12, 0, 0},   {1900, 2, 28, 23, 59, 59},
                          {2000, 2, 29, 1, 2, 3}, {2000, 12, 31, 0, 0, 1},   {2023, 12, 31, 23, 59, 5},
                          {2024, 3, 1, 0, 0, 0},  {9999, 12, 31, 23, 59, 59}};
    for (const Case& c : cases) {
        const Clock::DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(t.Ticks());
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
    }
    // One day after 28 February 2023 is 1 March; in 2024 it is the 29th.
    const Clock::TimeSpan day(86'400LL * Clock::TimeSpan::TicksPerSecond);
    EXPECT_EQ(Clock::DateTime(2023, 2, 28) + day, Clock::DateTime(2023, 3, 1));
    EXPECT_EQ(Clock::DateTime(2024, 2, 28) + day, Clock::DateTime(2024, 2, 29));
    // The span from 1 January 2023 to 1 January 2024 contains no leap day, hence 365 days of
    // 86,400 seconds.
    EXPECT_EQ((Clock::DateTime(2024, 1, 1) - Clock::DateTime(2023, 1, 1)).TotalSeconds(), 365.0 * 86'400);
}

TEST(DateTimeTest, RefusesWhatTheCalendarDoesNotHave) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each row has exactly one field out of range, so a missing check cannot hide behind another.
    // Second 60 is refused too: there is no room for leap seconds.
    const Case cases[] = {{0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
                          {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
                          {1900, 2, 29, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0},
                          {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_THROW(Clock::DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), std::out_of_range)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    // Arithmetic keeps the same limits as construction: one second past the last moment, or a
    // single tick before the first, throws instead of wrapping round.
    EXPECT_THROW(Clock::DateTime(9999, 12, 31, 23, 59, 59) + Clock::TimeSpan::FromSeconds(1),
                 std::out_of_range);
    EXPECT_THROW(Clock::DateTime(1, 1, 1) - Clock::TimeSpan(1), std::out_of_range);
}

// The moment `epochSeconds` after 1970-01-01 00:00 UTC.
static std::chrono::system_clock::time_point Universal(std::int64_t epochSeconds) {
    // Relies on system_clock counting from the Unix epoch, which the standard guarantees since
    // C++20.
    return std::chrono::system_clock::time_point(std::chrono::seconds(epochSeconds));
}

TEST(TamperResistantClockTest, AdvancesOnlyWithTheTimeSinceBoot) {
    TestSupport::ScopedEnvironment environment;
    environment.Set("TZ", "UTC0");
    // The clock's function reads this by reference, so adding to it is how the test lets time
    // pass. It starts at 5 seconds, not 0, to show that only the change since construction counts:
    // the first reading is still exactly 12:00:00.
    std::chrono::nanoseconds sinceBoot{5'000'000'000};
    const Clock::TamperResistantClock clock(Universal(1'717'243'200),
                                            [&sinceBoot] { return sinceBoot; });  // 2024-06-01 12:00 UTC
    EXPECT_EQ(clock.Now(), Clock::DateTime(2024, 6, 1, 12, 0, 0));
    sinceBoot += std::chrono::milliseconds(90'500);
    // 90.5 seconds is 1 minute 30 plus half a second, and half a second is 5,000,000 ticks of 100
    // ns.
    EXPECT_EQ(clock.Now(), Clock::DateTime(2024, 6, 1, 12, 1, 30) + Clock::TimeSpan(5'000'000));
    EXPECT_EQ(clock.Now().Kind(), Clock::DateTimeKind::Local);
}

TEST(TamperResistantClockTest, EachReadingIsLocalUnderTheTimeZoneOfThatMoment) {
    TestSupport::ScopedEnvironment environment;
    // In a POSIX zone string the sign is reversed: CET-1 is one hour ahead of UTC. Summer time,
    // two hours ahead, begins on the last Sunday in March, which in 2024 is the 31st, at 02:00
    // local time. The clock starts half an hour before that.
    environment.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    std::chrono::nanoseconds sinceBoot{0};
    const Clock::TamperResistantClock clock(Universal(1'711'845'000),
                                            [&sinceBoot] { return sinceBoot; });  // 2024-03-31 00:30 UTC
    EXPECT_EQ(clock.Now(), Clock::DateTime(2024, 3, 31, 1, 30, 0));
    // An hour later summer time has begun: the local clock reads two hours on.
    sinceBoot += std::chrono::hours(1);
    // 01:30 UTC plus two hours. An offset fixed at construction would give 02:30, a time the local
    // clock skips that night.
    EXPECT_EQ(clock.Now(), Clock::DateTime(2024, 3, 31, 3, 30, 0));
    // The device moves to another time zone: the same moment reads in the new one.
    environment.Set("TZ", "EST5");
    // EST5 is five hours behind UTC, so 01:30 UTC on the 31st falls on the evening before.
    EXPECT_EQ(clock.Now(), Clock::DateTime(2024, 3, 30, 20, 30, 0));
}

TEST(TamperResistantClockTest, TheProcessClockStartsNearTheDeviceTime) {
    const Clock::DateTime device = Clock::DateTime::Now();
    const Clock::DateTime clock = Clock::TamperResistantClock::Instance().Now();
    EXPECT_EQ(&Clock::TamperResistantClock::Instance(), &Clock::TamperResistantClock::Instance());
    // The two readings are taken one after the other and from different sources, so they are only
    // required to be close.
    EXPECT_LT(std::abs((clock - device).TotalSeconds()), 5.0);
    EXPECT_EQ(clock.Kind(), Clock::DateTimeKind::Local);
}
