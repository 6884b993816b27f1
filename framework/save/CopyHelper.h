#pragma once

#include "framework/save/Serializer.h"

namespace Keld::Helper {

/// Deep copies through the serializer facade: the copy shares no mutable state with the original,
/// and reaches exactly as far as the type's JSON mapping does.
class CopyHelper {
public:
    CopyHelper() = default;

    /// A new object equal to `obj` as far as its JSON mapping goes. Raises what the facade raises.
    template <class T>
    static T DeepCopy(const T& obj) {
        return CopyUsingDefaultSerializer(obj);
    }

private:
    template <class T>
    static T CopyUsingDefaultSerializer(const T& obj) {
        return Keld::Serialization::Serializer::Deserialize<T>(
            Keld::Serialization::Serializer::Serialize(obj));
    }
};

}  // namespace Keld::Helper
