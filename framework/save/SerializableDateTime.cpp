/*
 * Keeps a date and time as six integers and moves them between date-times, engine JSON fields and
 * nlohmann-json trees. The constructors clamp through SetSerializableFields, but SerializeFields
 * and from_json do not, so low values can stay in the fields until DateTime() is called.
 */
#include "framework/save/SerializableDateTime.h"

#include <algorithm>

namespace Keld::Save {

SerializableDateTime::SerializableDateTime(std::int32_t year_, std::int32_t month_, std::int32_t day_,
                                           std::int32_t hour_, std::int32_t minute_, std::int32_t second_) {
    SetSerializableFields(year_, month_, day_, hour_, minute_, second_);
}

SerializableDateTime::SerializableDateTime(const Clock::DateTime& dateTime) {
    SetSerializableFields(dateTime.Year(), dateTime.Month(), dateTime.Day(), dateTime.Hour(),
                          dateTime.Minute(), dateTime.Second());
}

void SerializableDateTime::SetSerializableFields(std::int32_t year_, std::int32_t month_, std::int32_t day_,
                                                 std::int32_t hour_, std::int32_t minute_,
                                                 std::int32_t second_) {
    // Only lower bounds apply: year 0, month 13, day -5 becomes year 1, month 13, day 1.
    year = std::max(year_, 1);
    month = std::max(month_, 1);
    day = std::max(day_, 1);
    hour = std::max(hour_, 0);
    minute = std::max(minute_, 0);
    second = std::max(second_, 0);
}

Clock::DateTime SerializableDateTime::DateTime() {
    // Stored data may hold values the constructors would have raised.
    year = std::max(year, 1);
    // The raised value is written back, so a call can change how this object compares and what is
    // saved next.
    month = std::max(month, 1);
    day = std::max(day, 1);
    // The time fields go in as stored: an hour of -1 read from JSON reaches this constructor
    // unchanged.
    return Clock::DateTime(year, month, day, hour, minute, second);
}

void SerializableDateTime::SerializeFields(Engine::JsonFields& fields) {
    fields.Field("year", year);
    fields.Field("month", month);
    fields.Field("day", day);
    fields.Field("hour", hour);
    fields.Field("minute", minute);
    fields.Field("second", second);
}

void to_json(Json& j, const SerializableDateTime& d) {
    j = Json{{"year", d.year}, {"month", d.month},   {"day", d.day},
             {"hour", d.hour}, {"minute", d.minute}, {"second", d.second}};
}

void from_json(const Json& j, SerializableDateTime& d) {
    // at() throws on a missing key, and fields already read stay assigned: without "day", d keeps
    // the new year and month.
    j.at("year").get_to(d.year);
    j.at("month").get_to(d.month);
    j.at("day").get_to(d.day);
    j.at("hour").get_to(d.hour);
    j.at("minute").get_to(d.minute);
    j.at("second").get_to(d.second);
}

}  // namespace Keld::Save
