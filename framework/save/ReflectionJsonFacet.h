#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/save/CheckedJsonSerializer.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace Keld::Save {

/// Lets the reflection-based wrapper write an object through a reference to one of its bases, and
/// rebuild it behind a `std::shared_ptr` to a base: attached to a registered class, it maps that class.
///
///     static const auto registration = Engine::TypeRegistration<Derived>("framework_save")
///                                           .Extends<Base>()
///                                           .With(Keld::Save::ReflectionJsonFacet::Of<Derived>());
struct ReflectionJsonFacet {
    /// Writes `object` (pointing at the complete object) with the class's `to_json`.
    void (*toJson)(Json& j, const void* object) = nullptr;
    /// Reads into `object` (pointing at the complete object) with the class's `from_json`.
    void (*fromJson)(const Json& j, void* object) = nullptr;

    template <class T>
    static ReflectionJsonFacet Of() {
        return {[](Json& j, const void* object) { j = *static_cast<const T*>(object); },
                [](const Json& j, void* object) { j.get_to(*static_cast<T*>(object)); }};
    }

    /// The facet of the run-time type of `object` when that differs from `T`; null when it is `T`.
    /// Throws std::invalid_argument when it differs and has no facet: writing it as `T` would drop
    /// whatever its own class adds.
    template <class T>
    static const ReflectionJsonFacet* RunTimeMapping(const T& object) {
        static_assert(std::is_polymorphic_v<T>);
        if (typeid(object) == typeid(T)) return nullptr;
        return Require(Engine::TypeId(typeid(object)), Engine::TypeOf<T>());
    }

    /// The facet of `runTime`, or std::invalid_argument naming both types.
    static const ReflectionJsonFacet* Require(Engine::TypeId runTime, Engine::TypeId declared) {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Find(runTime);
        const ReflectionJsonFacet* facet = info ? info->Facet<ReflectionJsonFacet>() : nullptr;
        if (!facet) {
            throw std::invalid_argument("JSON serialization failed: the run-time type " +
                                        Engine::TypeRegistry::FullName(runTime) + " of a " +
                                        Engine::TypeRegistry::FullName(declared) +
                                        " is not registered for serialization (ReflectionJsonFacet).");
        }
        return facet;
    }
};

/// A shared pointer is null or its object. An object of a polymorphic class is written with the member
/// "$type" first, the qualified name of its run-time class, so that reading makes that class again
/// (through the type registry, which must know it as derived from the pointer's class and with a
/// `ReflectionJsonFacet`). The name is only looked up among registered classes derived from the
/// pointer's, so a text cannot make anything else.
template <class T>
struct CheckedJsonSerializer<std::shared_ptr<T>, void> {
    static constexpr const char* TypeMember = "$type";

    static void to_json(Json& j, const std::shared_ptr<T>& pointer) {
        if (!pointer) {
            j = nullptr;
            return;
        }
        if constexpr (std::is_polymorphic_v<T>) {
            const Engine::TypeId runTime(typeid(*pointer));
            const ReflectionJsonFacet* facet = ReflectionJsonFacet::Require(runTime, Engine::TypeOf<T>());
            Json fields;
            facet->toJson(fields, dynamic_cast<const void*>(pointer.get()));
            if (!fields.is_object()) {
                throw std::invalid_argument(
                    "JSON serialization failed: a polymorphic object must map to a JSON object.");
            }
            // Built apart and moved in whole, as CheckedJsonSerializer does: `j` may be under construction.
            Json out = Json::object();
            out[TypeMember] = Engine::TypeRegistry::FullName(runTime);
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (it.key() == TypeMember) {
                    throw std::invalid_argument(
                        "JSON serialization failed: a member may not be named $type.");
                }
                out[it.key()] = std::move(it.value());
            }
            j = std::move(out);
        } else {
            j = *pointer;
        }
    }

    static void from_json(const Json& j, std::shared_ptr<T>& pointer) {
        if (j.is_null()) {
            pointer = nullptr;
            return;
        }
        if constexpr (std::is_polymorphic_v<T>) {
            if (!j.is_object() || !j.contains(TypeMember) || !j.at(TypeMember).is_string()) {
                throw std::invalid_argument(
                    "JSON deserialization failed: a polymorphic object needs its $type.");
            }
            const std::string& name = j.at(TypeMember).get_ref<const std::string&>();
            const Engine::TypeInfo* info = Engine::TypeRegistry::FindByName(name);
            if (!info || !Engine::TypeRegistry::DerivesFrom(info->type, Engine::TypeOf<T>()) ||
                !info->Facet<ReflectionJsonFacet>()) {
                throw std::invalid_argument("JSON deserialization failed: " + name + " is not a registered " +
                                            Engine::TypeRegistry::FullName(Engine::TypeOf<T>()) + ".");
            }
            std::shared_ptr<T> made = Engine::TypeRegistry::CreateInstance<T>(info->type);
            info->Facet<ReflectionJsonFacet>()->fromJson(j, dynamic_cast<void*>(made.get()));
            pointer = std::move(made);
        } else {
            auto made = std::make_shared<T>();
            j.get_to(*made);
            pointer = std::move(made);
        }
    }
};

}  // namespace Keld::Save
