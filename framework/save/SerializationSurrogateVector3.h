#pragma once

#include "platform/serialization/ISerializationSurrogate.h"

namespace Keld::Serialization {

/// Lets the object graph serializer store an `Engine::Vector3` as three 32-bit floats "x", "y", "z".
/// Stateless.
class SerializationSurrogateVector3 : public RuntimeSerialization::ISerializationSurrogate {
public:
    /// `obj` must hold an Engine::Vector3 (else std::bad_any_cast). The context is not used.
    void GetObjectData(const std::any& obj, RuntimeSerialization::SerializationInfo& info,
                       const RuntimeSerialization::StreamingContext& context) override;
    /// `obj` must hold an Engine::Vector3 (its value is not used). Throws SerializationException when a
    /// name is missing and std::bad_any_cast when a value is not a float. Returns a new vector.
    std::any SetObjectData(std::any obj, const RuntimeSerialization::SerializationInfo& info,
                           const RuntimeSerialization::StreamingContext& context,
                           const RuntimeSerialization::ISurrogateSelector* selector) override;
};

}  // namespace Keld::Serialization
