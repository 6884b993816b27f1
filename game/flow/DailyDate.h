#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A calendar day of the daily burger, in universal time (UTC), from 0001-01-01 to 9999-12-31. Its seed
/// gives every player of that day the same ingredients in the same order, on every build: it depends on
/// the day alone, through 32-bit integer arithmetic only. Plain value; any thread.
class DailyDate {
public:
    /// 1970-01-01.
    constexpr DailyDate() = default;

    /// The first and the last day, 0001-01-01 and 9999-12-31, in days since 1970-01-01.
    static constexpr std::int32_t EarliestDay = -719162;
    static constexpr std::int32_t LatestDay = 2932896;

    /// Reads exactly "YYYY-MM-DD" (four, two and two digits) of a day that exists in the calendar; empty
    /// otherwise.
    static std::optional<DailyDate> Parse(std::string_view text);
    /// The day `days` after 1970-01-01 (before it when negative).
    static DailyDate FromDaysSinceEpoch(std::int32_t days);
    /// Today in UTC by the tamper-resistant clock, which moving the device's clock during a run does not
    /// change.
    static DailyDate Today();

    /// Days since 1970-01-01.
    std::int32_t DaysSinceEpoch() const { return days_; }
    /// "YYYY-MM-DD".
    std::string ToString() const;
    /// The random generator's seed of the day's game.
    std::uint32_t Seed() const;

    DailyDate Previous() const { return FromDaysSinceEpoch(days_ - 1); }
    DailyDate Next() const { return FromDaysSinceEpoch(days_ + 1); }

    friend bool operator==(DailyDate, DailyDate) = default;
    friend auto operator<=>(DailyDate, DailyDate) = default;

private:
    std::int32_t days_ = 0;
};
