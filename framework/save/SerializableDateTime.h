#pragma once

#include <cstdint>

#include "framework/save/CheckedJsonSerializer.h"
#include "platform/clock/DateTime.h"
#include "platform/engine/json/JsonFields.h"

namespace Keld::Save {

/// A date and time of day kept as six plain integers, so both JSON mechanisms store it as ordinary
/// fields ("year", "month", "day", "hour", "minute", "second"). Whole seconds, no time zone.
///
/// Only lower bounds are kept (year, month and day at least 1; hour, minute and second at least 0);
/// nothing limits the upper end, so a stored value may make no date-time until it is read.
class SerializableDateTime {
public:
    SerializableDateTime() : SerializableDateTime(1, 1, 1) {}
    SerializableDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                         std::int32_t minute = 0, std::int32_t second = 0);
    /// Keeps the fields of `dateTime` down to the second; fractions and the kind are dropped.
    explicit SerializableDateTime(const Clock::DateTime& dateTime);

    /// The stored value as a date-time with no kind. Raises year, month and day below 1 to 1 and keeps
    /// the raised values. Throws std::out_of_range when the fields make no date-time (month 13, minute
    /// 70, a negative hour read from stored data).
    Clock::DateTime DateTime();

    /// Engine JsonUtility fields.
    void SerializeFields(Engine::JsonFields& fields);

    friend void to_json(Json& j, const SerializableDateTime& d);
    friend void from_json(const Json& j, SerializableDateTime& d);
    bool operator==(const SerializableDateTime&) const = default;

private:
    void SetSerializableFields(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                               std::int32_t minute = 0, std::int32_t second = 0);

    std::int32_t year = 1;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

}  // namespace Keld::Save
