/*
 * Exercises the surrogate that breaks a vector into named entries of a SerializationInfo and
 * builds one back from them. Values travel as std::any, so names and exact types must both match.
 * Nothing is converted on the way.
 */
#include <gtest/gtest.h>

#include "framework/save/SerializationSurrogateVector3.h"
#include "platform/engine/Vector3.h"

namespace {
using RuntimeSerialization::SerializationInfo;
}

TEST(SerializationSurrogateVector3Test, WritesThreeNamedFloatsAndRebuildsAnEqualVector) {
    Keld::Serialization::SerializationSurrogateVector3 surrogate;
    SerializationInfo info;
    surrogate.GetObjectData(Engine::Vector3(1.5f, -2, 0), info, {});
    ASSERT_EQ(info.MemberCount(), 3u);
    const char* names[] = {"x", "y", "z"};
    const float values[] = {1.5f, -2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info.Entries()[i].name, names[i]);
        EXPECT_EQ(std::any_cast<float>(info.Entries()[i].value), values[i]);
    }
    // The vector passed in holds nines, so the result can only come from the stored entries.
    const std::any rebuilt = surrogate.SetObjectData(Engine::Vector3(9, 9, 9), info, {}, nullptr);
    EXPECT_EQ(std::any_cast<Engine::Vector3>(rebuilt), Engine::Vector3(1.5f, -2, 0));
}

TEST(SerializationSurrogateVector3Test, RefusesOtherObjectsMissingNamesAndOtherValueTypes) {
    Keld::Serialization::SerializationSurrogateVector3 surrogate;
    SerializationInfo info;
    EXPECT_THROW(surrogate.GetObjectData(std::string("not a vector"), info, {}), std::bad_any_cast);
    // The refused object left no partial entries behind.
    EXPECT_EQ(info.MemberCount(), 0u);

    SerializationInfo missingZ;
    missingZ.AddValue("x", 1.0f);
    missingZ.AddValue("y", 2.0f);
    EXPECT_THROW(surrogate.SetObjectData(Engine::Vector3(), missingZ, {}, nullptr),
                 RuntimeSerialization::SerializationException);

    SerializationInfo doubleY;
    doubleY.AddValue("x", 1.0f);
    // 2.0 is a double, and any_cast<float> demands exactly float.
    doubleY.AddValue("y", 2.0);
    doubleY.AddValue("z", 3.0f);
    EXPECT_THROW(surrogate.SetObjectData(Engine::Vector3(), doubleY, {}, nullptr), std::bad_any_cast);

    SerializationInfo complete;
    surrogate.GetObjectData(Engine::Vector3(), complete, {});
    // The entries are complete here, so the failure comes from the target being an int.
    EXPECT_THROW(surrogate.SetObjectData(42, complete, {}, nullptr), std::bad_any_cast);
    // A name can be added once; a repeat throws instead of replacing the value.
    EXPECT_THROW(complete.AddValue("x", 1.0f), RuntimeSerialization::SerializationException);
}
