#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/json/JsonFields.h"
#include "platform/engine/json/JsonFieldsFacet.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace Engine {

/// The engine's lightweight JSON for plain objects that declare their serialisable fields
/// (see `JsonSerializable`). Stateless; any thread.
///
/// Reading is strict about kinds: a member whose JSON kind does not fit its field (text for a number,
/// a fraction or an out-of-range number for an integer), or a member named twice, is an error, not a
/// silent default. Numbers are written in plain decimal (see `JsonText`); a float is judged after
/// rounding, so every float written reads back, FLT_MAX included. Non-finite floats have no JSON form and
/// are refused when writing. Objects and lists nest at most `JsonText::MaxDepth` levels (a nested record
/// is one, a list another); deeper ones are refused both ways (std::invalid_argument).
///
/// The run-time type decides the fields: an object reached through a reference to a polymorphic base is
/// written and read with the fields of its own class, which must then be registered with a
/// `JsonFieldsFacet`; one that is not is refused (std::invalid_argument) rather than cut down to the base.
class JsonUtility {
public:
    JsonUtility() = delete;

    /// The object's fields as one compact JSON object. Throws std::invalid_argument for a non-finite float
    /// and for a run-time type that is not registered (see the class note).
    template <JsonSerializable T>
    static std::string ToJson(const T& object) {
        // Writing only reads the fields; SerializeFields is shared with reading, hence not const.
        if constexpr (std::is_polymorphic_v<T>) {
            if (const JsonFieldsFacet* facet = RunTimeFields(TypeId(typeid(object)), TypeOf<T>())) {
                void* complete = const_cast<void*>(dynamic_cast<const void*>(&object));
                return Write([facet, complete](JsonFields& f) { facet->serializeFields(complete, f); });
            }
        }
        return Write([&object](JsonFields& f) { const_cast<T&>(object).SerializeFields(f); });
    }

    /// A new T with the fields found in `json`. Throws std::invalid_argument for text that is not a JSON
    /// object or a member of the wrong kind, std::out_of_range for a number its field cannot hold.
    template <JsonSerializable T>
    static T FromJson(std::string_view json) {
        T object{};
        FromJsonOverwrite(json, object);
        return object;
    }

    /// Reads `json` into an existing object; members missing from the text leave their fields as they are.
    template <JsonSerializable T>
    static void FromJsonOverwrite(std::string_view json, T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (const JsonFieldsFacet* facet = RunTimeFields(TypeId(typeid(object)), TypeOf<T>())) {
                void* complete = dynamic_cast<void*>(&object);
                Read(json, [facet, complete](JsonFields& f) { facet->serializeFields(complete, f); });
                return;
            }
        }
        Read(json, [&object](JsonFields& f) { object.SerializeFields(f); });
    }

private:
    struct Visitor {
        void (*call)(const void*, JsonFields&);
        const void* context;
    };
    template <class F>
    static Visitor MakeVisitor(const F& f) {
        return {[](const void* c, JsonFields& fields) { (*static_cast<const F*>(c))(fields); }, &f};
    }
    template <class F>
    static std::string Write(const F& f) {
        return WriteWith(MakeVisitor(f));
    }
    template <class F>
    static void Read(std::string_view json, const F& f) {
        ReadWith(json, MakeVisitor(f));
    }
    /// The facet of `runTime` when it differs from `declared`; null when they are the same type.
    static const JsonFieldsFacet* RunTimeFields(TypeId runTime, TypeId declared);
    static std::string WriteWith(Visitor visitor);
    static void ReadWith(std::string_view json, Visitor visitor);
};

}  // namespace Engine
