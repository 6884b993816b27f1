#pragma once

#include <compare>
#include <cstdint>

namespace Clock {

/// A signed length of time in ticks of 100 nanoseconds.
class TimeSpan {
public:
    /// Ticks in one second.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    static constexpr TimeSpan FromSeconds(double seconds) {
        return TimeSpan(static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond)));
    }
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    /// The length (unit: 100 ns).
    constexpr std::int64_t Ticks() const { return ticks_; }
    /// The length with fractions (unit: s).
    constexpr double TotalSeconds() const {
        return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond);
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace Clock
