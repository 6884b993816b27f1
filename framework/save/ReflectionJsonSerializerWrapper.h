#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/save/CheckedJsonSerializer.h"

namespace Keld::Save {

/// Objects to JSON text and back through the JSON package (nlohmann-json). A type opts in by providing
/// `to_json(Keld::Save::Json&, const T&)` and `from_json(const Keld::Save::Json&, T&)` beside it, or
/// by being one the package maps already (numbers, text, lists, maps, optional values).
///
/// Every failure and every warning of the package is raised: std::invalid_argument for text that is
/// not JSON, for a tree that does not fit T and for values JSON cannot hold (a non-finite number, which
/// the package would quietly print as null; text that is not UTF-8); std::out_of_range for a number
/// that does not fit its field. Nothing partial is returned.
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
            tree = obj;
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
