#pragma once

#include <any>

#include "platform/serialization/ISurrogateSelector.h"
#include "platform/serialization/SerializationInfo.h"
#include "platform/serialization/StreamingContext.h"

namespace RuntimeSerialization {

/// Writes and rebuilds objects of a type that cannot do so itself.
class ISerializationSurrogate {
public:
    virtual ~ISerializationSurrogate() = default;

    /// Fills `info` with what rebuilding `obj` needs.
    virtual void GetObjectData(const std::any& obj, SerializationInfo& info,
                               const StreamingContext& context) = 0;
    /// Rebuilds the object from `info`; `obj` is the uninitialised object of the right type. Returns it.
    virtual std::any SetObjectData(std::any obj, const SerializationInfo& info,
                                   const StreamingContext& context, const ISurrogateSelector* selector) = 0;
};

}  // namespace RuntimeSerialization
