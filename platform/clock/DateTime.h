#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock/DateTimeKind.h"
#include "platform/clock/TimeSpan.h"

namespace Clock {

/// A calendar date and time of day from 1 January of year 1 to the end of year 9999, in ticks of
/// 100 nanoseconds, with a kind (local, universal or unspecified). Plain value; any thread.
///
/// Arithmetic and comparisons use the ticks alone and ignore the kind, as wall-clock values do.
class DateTime {
public:
    /// Ticks of the last moment of 31 December 9999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;

    /// 1 January of year 1, 00:00:00.
    constexpr DateTime() = default;
    /// Throws std::out_of_range when the fields make no date-time of the calendar (month 13, 31 April,
    /// hour 24, minute or second 60, year 0 or above 9999, any negative field).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws std::out_of_range outside 0..MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    /// The device's current local date-time, as its wall clock says (which the user can change).
    static DateTime Now();
    /// The local date-time of `instant` under the device's time-zone rules as they are at this call
    /// (a change of time zone during the run counts from the next call).
    static DateTime ToLocal(std::chrono::system_clock::time_point instant);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    /// 1 = January.
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    /// Throws std::out_of_range when the result leaves the calendar's range. Keeps the kind.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    /// The plain difference of the two values' ticks.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    struct Civil {
        int year, month, day;
    };
    Civil Date() const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Clock
