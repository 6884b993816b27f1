#pragma once

#include "platform/engine/json/JsonFields.h"

namespace Engine {

/// Lets `JsonUtility` write and read an object through a reference to one of its bases: attached to a
/// registered class, it visits that class's fields.
///
///     static const auto registration = Engine::TypeRegistration<Derived>("game_stack")
///                                           .Extends<Base>()
///                                           .With(Engine::JsonFieldsFacet::Of<Derived>());
struct JsonFieldsFacet {
    /// Runs the class's `SerializeFields` on `object`, which points at the complete object.
    void (*serializeFields)(void* object, JsonFields& fields) = nullptr;

    template <JsonSerializable T>
    static JsonFieldsFacet Of() {
        return {[](void* object, JsonFields& fields) { static_cast<T*>(object)->SerializeFields(fields); }};
    }
};

}  // namespace Engine
