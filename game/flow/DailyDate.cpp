/*
 * Turns calendar text and the clock's time into a day count from 1970-01-01, and that count back
 * into text or into a seed. The count is the only state, so comparing dates and stepping by a day
 * are plain integer work.
 */
#include "game/flow/DailyDate.h"

#include <chrono>
#include <cstdio>

#include "platform/clock/TamperResistantClock.h"

namespace {

using std::chrono::December;
using std::chrono::January;
static_assert(std::chrono::sys_days(std::chrono::year(1) / January / 1).time_since_epoch().count() ==
              DailyDate::EarliestDay);
static_assert(std::chrono::sys_days(std::chrono::year(9999) / December / 31).time_since_epoch().count() ==
              DailyDate::LatestDay);

// Refuses signs and spaces too. Callers pass at most four characters, so `value` cannot overflow;
// "0107" gives 107.
bool Digits(std::string_view text, int& value) {
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // The length test comes first: it makes the indexing and the `substr` calls below valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Digits(text.substr(0, 4), year) || !Digits(text.substr(5, 2), month) ||
        !Digits(text.substr(8, 2), day) || year < 1)
        return std::nullopt;
    // Building an impossible date raises no error; `ok()` is what turns away month 13 or
    // 2023-02-29.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    return FromDaysSinceEpoch(
        static_cast<std::int32_t>(std::chrono::sys_days(date).time_since_epoch().count()));
}

DailyDate DailyDate::FromDaysSinceEpoch(std::int32_t days) {
    DailyDate date;
    date.days_ = days;
    return date;
}

DailyDate DailyDate::Today() {
    // `floor` rounds down even before 1970: one hour before the epoch is day -1, where truncation
    // would give day 0.
    const auto now = Clock::TamperResistantClock::Instance().UniversalNow();
    return FromDaysSinceEpoch(
        static_cast<std::int32_t>(std::chrono::floor<std::chrono::days>(now).time_since_epoch().count()));
}

std::string DailyDate::ToString() const {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days_))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::uint32_t DailyDate::Seed() const {
    // A bijective 32-bit mix (the finaliser of MurmurHash3) of the day number: neighbouring days get
    // unrelated seeds, and no two days of the calendar share one.
    std::uint32_t x = static_cast<std::uint32_t>(days_) ^ 0x7A11'0DE5u;
    // Each step can be undone, since both factors are odd and the product wraps modulo 2^32; that
    // keeps seeds distinct. Changing a constant or a shift changes the game of nearly every day.
    x ^= x >> 16;
    x *= 0x85EB'CA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2'AE35u;
    x ^= x >> 16;
    return x;
}
