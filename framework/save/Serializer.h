#pragma once

#include <string>
#include <string_view>

#include "framework/save/ReflectionJsonSerializerWrapper.h"

namespace Keld::Serialization {

/// The framework's one entry point from objects to JSON text and back; forwards to
/// `Keld::Save::ReflectionJsonSerializerWrapper` and raises what it raises.
class Serializer {
public:
    Serializer() = delete;

    template <class T>
    static std::string Serialize(const T& obj) {
        return Keld::Save::ReflectionJsonSerializerWrapper::ToJson(obj);
    }

    template <class T>
    static T Deserialize(std::string_view json) {
        return Keld::Save::ReflectionJsonSerializerWrapper::FromJson<T>(json);
    }
};

}  // namespace Keld::Serialization
