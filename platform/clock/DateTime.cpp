/*
 * Converts between calendar fields and a single count of 100-nanosecond ticks since the start of
 * year 1. The constructors check their input and store ticks; Date turns the whole days back into
 * year, month and day, while the time-of-day getters use division and remainder alone. ToLocal
 * takes the fields from the system's time-zone rules and adds the fraction of a second separately,
 * since std::tm holds none.
 */
#include "platform/clock/DateTime.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Clock {

namespace {

constexpr std::int64_t TicksPerDay = 86'400LL * TimeSpan::TicksPerSecond;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1 January of year 1 to the given date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day) {
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    // For 1 March 2024, y is 2023: 738395 + 505 - 20 + 5 gives 738885 days before the year, 59
    // more reach March, and the leap day below makes 738945.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + (day - 1);
    if (month > 2 && IsLeapYear(year)) ++days;
    return days;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth is called, because that function uses it as an array
    // index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range("Year, month, day, hour, minute or second makes no valid date-time.");
    }
    ticks_ = DaysFromCivil(year, month, day) * TicksPerDay +
             (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("Ticks lie outside the range of a date-time.");
}

DateTime DateTime::Now() {
    return ToLocal(std::chrono::system_clock::now());
}

DateTime DateTime::ToLocal(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    const auto now = instant;
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
    std::tm local{};
    // localtime_r need not look at the time-zone settings again by itself.
    tzset();
    localtime_r(&seconds, &local);
    // A leap second reads as the second before it.
    const DateTime whole(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec < 60 ? local.tm_sec : 59, DateTimeKind::Local);
    std::int64_t subsecond = duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000LL;
    // The seconds were rounded down, so the fraction must count upwards from there. At 0.3 s
    // before the epoch the second is -1 and the remainder -300,000,000 becomes 700,000,000 ns, or
    // 7,000,000 ticks.
    if (subsecond < 0) subsecond += 1'000'000'000LL;
    return DateTime(whole.ticks_ + subsecond / 100, DateTimeKind::Local);
}

DateTime::Civil DateTime::Date() const {
    // Walk 400-, 100-, 4- and 1-year cycles down from the day number.
    std::int64_t n = ticks_ / TicksPerDay;
    const std::int64_t y400 = n / 146'097;
    n -= y400 * 146'097;
    std::int64_t y100 = n / 36'524;
    // The last day of a 400-year cycle gives 146,096 / 36,524 = 4, though the cycle has only
    // centuries 0 to 3; the cap keeps that day in the last one.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36'524;
    const std::int64_t y4 = n / 1'461;
    n -= y4 * 1'461;
    std::int64_t y1 = n / 365;
    // Likewise, 31 December of a leap year gives 1,460 / 365 = 4 and belongs to year 3 of its
    // cycle, leaving n = 365.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    int month = 1;
    // Here n is the day of the year counted from 0; whole months are taken off until the rest fits
    // in one.
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, static_cast<int>(n) + 1};
}

int DateTime::Year() const {
    return Date().year;
}
int DateTime::Month() const {
    return Date().month;
}
int DateTime::Day() const {
    return Date().day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / (3600 * TimeSpan::TicksPerSecond) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / (60 * TimeSpan::TicksPerSecond) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / 10'000 % 1000);
}

DateTime DateTime::operator+(TimeSpan span) const {
    const std::int64_t t = span.Ticks();
    // Tested before adding, since the sum of a large span and ticks_ could overflow. At MaxTicks,
    // a span of one tick already throws.
    if ((t > 0 && ticks_ > MaxTicks - t) || (t < 0 && ticks_ < -t)) {
        throw std::out_of_range("The result lies outside the range of a date-time.");
    }
    return DateTime(ticks_ + t, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return *this + (-span);
}

}  // namespace Clock
