#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/save/CheckedJsonSerializer.h"
#include "framework/save/ReflectionJsonFacet.h"

namespace Keld::Save {

/// Objects to JSON text and back through the JSON package (nlohmann-json). A type opts in by providing
/// `to_json(Keld::Save::Json&, const T&)` and `from_json(const Keld::Save::Json&, T&)` beside it, or
/// by being one the package maps already (numbers, text, lists, maps, optional values).
///
/// Every failure and every warning of the package is raised: std::invalid_argument for text that is
/// not JSON, for a tree that does not fit T, for values JSON cannot hold (a non-finite number, which
/// the package would quietly print as null; text that is not UTF-8) and for values nested deeper than
/// `Engine::JsonText::MaxDepth` (512) levels of objects and lists, which would otherwise run the stack
/// out; std::out_of_range for a number that does not fit its field. Nothing partial is returned.
///
/// The run-time type is written, not the static one: an object reached through a reference to a
/// polymorphic base is written with its own class's mapping, which must be registered with a
/// `ReflectionJsonFacet` (otherwise std::invalid_argument, rather than an object cut down to its base).
/// A `std::shared_ptr` to a polymorphic base is written with its object's class name and read back as
/// that class, so a deep copy of one gives a new object of the same class.
///
/// No shared state: the package keeps none between calls, so unlike a caching serializer it may be
/// used from several threads at once.
class ReflectionJsonSerializerWrapper {
public:
    ReflectionJsonSerializerWrapper() = delete;

    /// Compact JSON (no white space between tokens) for `obj`.
    template <class T>
    static std::string ToJson(const T& obj) {
        Json tree;
        try {
            if constexpr (std::is_polymorphic_v<T>) {
                if (const ReflectionJsonFacet* facet = ReflectionJsonFacet::RunTimeMapping(obj)) {
                    facet->toJson(tree, dynamic_cast<const void*>(&obj));
                } else {
                    tree = obj;
                }
            } else {
                tree = obj;
            }
        } catch (const nlohmann::json::exception& e) {
            Fail("JSON serialization failed: ", e);
        }
        return Print(tree);
    }

    /// A new T read from `json`.
    template <class T>
    static T FromJson(std::string_view json) {
        const Json tree = Parse(json);
        try {
            return tree.template get<T>();
        } catch (const nlohmann::json::exception& e) {
            Fail("JSON deserialization failed: ", e);
        }
    }

private:
    static Json Parse(std::string_view json);
    static std::string Print(const Json& tree);
    [[noreturn]] static void Fail(const char* what, const nlohmann::json::exception& e);
};

}  // namespace Keld::Save
