/*
 * Pins down the calendar behind the daily burger: which texts read as a day, how days are counted
 * and ordered, which seed a day gives and which day is today. The tests need no engine, since
 * `DailyDate` is used here as a plain value.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <set>
#include <string>

#include "game/flow/DailyDate.h"

// Leap years follow the century rule: 2000 divides by 400 and has a 29 February, 1900 does not. A
// text that reads must also come back unchanged from `ToString`.
TEST(DailyDateTest, ReadsOnlyWholeDaysOfTheCalendar) {
    struct Case {
        const char* text;
        bool reads;
    };
    const Case cases[] = {
        {"2027-01-05", true},  {"2024-02-29", true},   {"2000-02-29", true},
        {"0001-01-01", true},  {"9999-12-31", true},   {"2023-02-29", false},
        {"1900-02-29", false}, {"2027-04-31", false},  {"2027-13-01", false},
        {"2027-00-10", false}, {"2027-01-00", false},  {"0000-06-01", false},
        {"2027-1-05", false},  {"27-01-05", false},    {"2027-01-05x", false},
        {"2027/01/05", false}, {" 2027-01-05", false}, {"2027-01-+5", false},
        {"", false},           {"today", false},
    };
    for (const Case& c : cases) {
        const std::optional<DailyDate> date = DailyDate::Parse(c.text);
        EXPECT_EQ(date.has_value(), c.reads) << c.text;
        if (date) {
            EXPECT_EQ(date->ToString(), c.text);
        }
    }
}

TEST(DailyDateTest, CountsDaysFromTheEpochAcrossMonthsAndYears) {
    EXPECT_EQ(DailyDate::Parse("1970-01-01")->DaysSinceEpoch(), 0);
    EXPECT_EQ(DailyDate::Parse("1969-12-31")->DaysSinceEpoch(), -1);
    // 57 years of 365 days are 20805, the 14 leap days from 1972 to 2024 make 20819, and 5 January
    // adds 4.
    EXPECT_EQ(DailyDate::Parse("2027-01-05")->DaysSinceEpoch(), 20823);
    EXPECT_EQ(DailyDate::Parse("2024-02-29")->Next().ToString(), "2024-03-01");
    EXPECT_EQ(DailyDate::Parse("2027-01-01")->Previous().ToString(), "2026-12-31");
    // The earlier date has the larger month and day, so the year must be compared first.
    EXPECT_LT(*DailyDate::Parse("2026-12-31"), *DailyDate::Parse("2027-01-01"));
}

// The seeds are pinned: a change here changes every player's daily burger, and the browser build plays the
// same day from the same number (its test compares the day's games with these builds').
TEST(DailyDateTest, ADaysSeedIsFixedAndNoTwoDaysShareOne) {
    const struct {
        const char* day;
        std::uint32_t seed;
    } pinned[] = {{"1970-01-01", 2665420650u}, {"2027-01-05", 826147949u}, {"2027-01-06", 2667810252u}};
    for (const auto& p : pinned) EXPECT_EQ(DailyDate::Parse(p.day)->Seed(), p.seed) << p.day;

    // A set drops duplicates, so its size equals the 7320 days tried only if no seed came up
    // twice.
    std::set<std::uint32_t> seeds;
    DailyDate day = *DailyDate::Parse("2020-01-01");
    for (int i = 0; i < 20 * 366; ++i, day = day.Next()) seeds.insert(day.Seed());
    EXPECT_EQ(seeds.size(), 20u * 366u);
}

TEST(DailyDateTest, TodayIsTheUniversalDateOfTheClock) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Universal time, not local: the test holds in whatever time zone the machine is set to.
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    const std::string today = DailyDate::Today().ToString();
    // Around midnight the two readings may fall either side of it.
    if (today != text) {
        // The clock was read before `Today`, so `Today` can only be the later one, by a day.
        EXPECT_EQ(DailyDate::Parse(text)->Next().ToString(), today);
    }
}
