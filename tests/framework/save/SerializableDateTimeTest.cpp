/*
 * Pins down how a date and time is stored as six plain integers and when bad parts are noticed.
 * Constructors raise parts that are too low but keep those that are too high, and the check comes
 * when DateTime() is called. Both JSON mechanisms fill the parts without that raising, so stored
 * values follow slightly different rules.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/save/SerializableDateTime.h"
#include "framework/save/Serializer.h"
#include "platform/engine/json/JsonUtility.h"

using Keld::Save::SerializableDateTime;

TEST(SerializableDateTimeTest, LowerBoundsAreKeptAndUpperOnesFailOnRead) {
    EXPECT_EQ(SerializableDateTime(0, 0, 0).DateTime(), Clock::DateTime(1, 1, 1, 0, 0, 0));
    // Hour -5 becomes 0, while minute 70 is kept and even written out.
    SerializableDateTime minuteTooBig(2024, 2, 29, -5, 70, 10);
    EXPECT_EQ(Engine::JsonUtility::ToJson(minuteTooBig),
              R"({"year":2024,"month":2,"day":29,"hour":0,"minute":70,"second":10})");
    EXPECT_THROW(minuteTooBig.DateTime(), std::out_of_range);
    // 2023 is not a leap year, whereas 29 February 2024 above is a real date.
    EXPECT_THROW(SerializableDateTime(2023, 2, 29).DateTime(), std::out_of_range);
}

TEST(SerializableDateTimeTest, KeepsWholeSecondsOfADateTime) {
    // 4'560'000 ticks are 456 milliseconds, at 10'000 ticks each.
    const Clock::DateTime exact = Clock::DateTime(2024, 7, 14, 22, 30, 15) + Clock::TimeSpan(4'560'000);
    ASSERT_EQ(exact.Millisecond(), 456);
    SerializableDateTime stored(exact);
    EXPECT_EQ(stored.DateTime(), Clock::DateTime(2024, 7, 14, 22, 30, 15));
    EXPECT_EQ(stored.DateTime().Kind(), Clock::DateTimeKind::Unspecified);
}

TEST(SerializableDateTimeTest, StoredFormsReadBackThroughBothJsonMechanisms) {
    SerializableDateTime value(2023, 12, 31, 23, 59, 5);
    EXPECT_EQ(Engine::JsonUtility::FromJson<SerializableDateTime>(Engine::JsonUtility::ToJson(value)), value);
    EXPECT_EQ(Keld::Serialization::Serializer::Deserialize<SerializableDateTime>(
                  Keld::Serialization::Serializer::Serialize(value)),
              value);

    // Stored data bypasses the constructors: month 0 reads as January and is written back as 1.
    auto fromStore = Engine::JsonUtility::FromJson<SerializableDateTime>(
        R"({"year":2024,"month":0,"day":5,"hour":1,"minute":2,"second":3})");
    EXPECT_EQ(fromStore.DateTime(), Clock::DateTime(2024, 1, 5, 1, 2, 3));
    EXPECT_EQ(Engine::JsonUtility::ToJson(fromStore),
              R"({"year":2024,"month":1,"day":5,"hour":1,"minute":2,"second":3})");

    auto negativeHour = Keld::Serialization::Serializer::Deserialize<SerializableDateTime>(
        R"({"year":2024,"month":1,"day":1,"hour":-1,"minute":0,"second":0})");
    // A constructor would have raised the -1 to 0. Read from storage it stays, and the conversion
    // fails.
    EXPECT_THROW(negativeHour.DateTime(), std::out_of_range);
}
