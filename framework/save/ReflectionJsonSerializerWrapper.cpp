/*
 * Converts between JSON text and trees for the header's templates: ToJson builds a tree and hands
 * it to Print, and FromJson converts the tree it gets from Parse. Fail turns the package's
 * exceptions into std::invalid_argument.
 */
#include "framework/save/ReflectionJsonSerializerWrapper.h"

#include <cmath>
#include <vector>

#include "platform/engine/json/JsonText.h"

namespace Keld::Save {

namespace {

// The package prints NaN and infinities as null, which reads back as something else: a warning.
bool HoldsNonFiniteNumber(const Json& root) {
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
        // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
        const Json* j = pending.back();
        pending.pop_back();
        // The type test must come first: get_ref throws when the value is not a floating-point
        // number.
        if (j->is_number_float() && !std::isfinite(j->get_ref<const Json::number_float_t&>())) return true;
        if (j->is_structured()) {
            for (const Json& child : *j) pending.push_back(&child);
        }
    }
    return false;
}

}  // namespace

Json ReflectionJsonSerializerWrapper::Parse(std::string_view json) {
    return Engine::JsonText::Parse<Json>(json);
}

std::string ReflectionJsonSerializerWrapper::Print(const Json& tree) {
    if (HoldsNonFiniteNumber(tree)) {
        throw std::invalid_argument("JSON serialization warned: a non-finite number has no JSON form.");
    }
    try {
        return Engine::JsonText::Print(tree);
    } catch (const nlohmann::json::exception& e) {
        // Fail never returns, so no path leaves Print without a value.
        Fail("JSON serialization failed: ", e);
    }
}

void ReflectionJsonSerializerWrapper::Fail(const char* what, const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string(what) + e.what());
}

}  // namespace Keld::Save
