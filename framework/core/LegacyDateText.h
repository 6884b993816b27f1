#pragma once

#include <string>
#include <string_view>

#include "platform/clock/DateTime.h"

/// The legacy text form of a date-time, "year:month:day:hour:minute:second" in plain decimals
/// ("2024:3:5:7:8:9"), kept by clients that store dates as text. `IdleTimeManager` offers it; it lives
/// apart so that it depends on nothing but the date-time. Stateless; any thread.
class LegacyDateText {
public:
    LegacyDateText() = delete;

    /// Fractions of a second and the kind are dropped.
    static std::string Write(const Clock::DateTime& dateTime);

    /// Empty text, or not exactly six ':'-separated pieces (empty pieces count): `defaultTime`. Each piece
    /// is a decimal integer with optional surrounding white space and sign; throws std::invalid_argument
    /// for a piece that is not one and std::out_of_range for numbers that make no date-time.
    static Clock::DateTime Read(std::string_view text, const Clock::DateTime& defaultTime);
};
