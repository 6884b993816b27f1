/*
 * Stores a vector as three named values and rebuilds it from them. GetObjectData and SetObjectData
 * must agree on the names and on the float type, or saved data cannot be read back.
 */
#include "framework/save/SerializationSurrogateVector3.h"

#include "platform/engine/Vector3.h"

namespace Keld::Serialization {

void SerializationSurrogateVector3::GetObjectData(const std::any& obj,
                                                  RuntimeSerialization::SerializationInfo& info,
                                                  const RuntimeSerialization::StreamingContext&) {
    // Casting to a const reference reads the vector in place, without a copy.
    const auto& v = std::any_cast<const Engine::Vector3&>(obj);
    info.AddValue("x", v.x);
    info.AddValue("y", v.y);
    info.AddValue("z", v.z);
}

std::any SerializationSurrogateVector3::SetObjectData(std::any obj,
                                                      const RuntimeSerialization::SerializationInfo& info,
                                                      const RuntimeSerialization::StreamingContext&,
                                                      const RuntimeSerialization::ISurrogateSelector*) {
    (void)std::any_cast<Engine::Vector3&>(obj);
    const float x = info.GetValue<float>("x");
    const float y = info.GetValue<float>("y");
    const float z = info.GetValue<float>("z");
    // The result is a new vector, not a change to `obj`, so the caller must use the return value.
    return Engine::Vector3(x, y, z);
}

}  // namespace Keld::Serialization
