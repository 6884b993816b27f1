#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/save/CharacterText.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/json/IndexedOrderedMap.h"
#include "platform/engine/json/JsonText.h"

namespace Keld::Save {

namespace CheckedJsonDetail {

// Whether argument-dependent lookup finds a `from_json` of the enumeration's own (the package's own
// reading of enumerations lies in no namespace that the lookup searches).
template <class BasicJson, class E, class = void>
struct HasOwnFromJson : std::false_type {};
template <class BasicJson, class E>
struct HasOwnFromJson<BasicJson, E,
                      std::void_t<decltype(from_json(std::declval<const BasicJson&>(), std::declval<E&>()))>>
    : std::true_type {};

// The conversions under way on this thread, one inside another as records hold records. A record's own
// `to_json` or `from_json` recurses before any tree exists to measure, so the depth is counted here; the
// tree itself is held to `Engine::JsonText::MaxDepth` when it is parsed and printed. A level of the tree
// may take a few conversions (a record, then its pointer or optional), hence the room.
class NestingGuard {
public:
    static constexpr int MaxConversions = 4 * Engine::JsonText::MaxDepth;
    NestingGuard() {
        if (Depth() >= MaxConversions) Engine::JsonText::RefuseTooDeep();
        ++Depth();
    }
    ~NestingGuard() { --Depth(); }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
};

}  // namespace CheckedJsonDetail

/// The JSON package's per-type mapping with these changes: numbers read into an arithmetic or an
/// enumeration field are range checked (nlohmann converts out-of-range numbers with a plain cast, which
/// is undefined for floats), a float is judged after rounding (so FLT_MAX's text, a little above it,
/// fits); a number field takes only a JSON number (the package reads a flag as 0 or 1); the character types
/// (char, wchar_t, char8_t, char16_t, char32_t) are one-character texts, not numbers. Everything else is the
/// package's own mapping, including a type's `to_json`/`from_json` found by argument-dependent lookup. An
/// unfit number raises std::out_of_range, a value of the wrong kind std::invalid_argument, and
/// conversions nested past the room `Engine::JsonText::MaxDepth` leaves std::invalid_argument.
template <class T, class = void>
struct CheckedJsonSerializer {
    template <class BasicJson, class U>
    static auto to_json(BasicJson& j, U&& value)
        -> decltype(nlohmann::adl_serializer<T>::to_json(j, std::forward<U>(value)), void()) {
        const CheckedJsonDetail::NestingGuard nesting;
        using V = std::decay_t<U>;
        if constexpr (std::is_same_v<V, float>) {
            // Through the float's shortest text, so 0.1f prints as 0.1 rather than as its double expansion.
            nlohmann::adl_serializer<double>::to_json(j, Engine::NumberText::WidenAsText(value));
        } else if constexpr (CharacterText::IsCharacter<V>) {
            nlohmann::adl_serializer<std::string>::to_json(j, CharacterText::ToText(value));
        } else {
            // Into a tree of its own, moved into `j` once whole: `j` may be a value still under
            // construction, which nothing frees if a nested conversion throws after part of it was built.
            BasicJson tree;
            nlohmann::adl_serializer<T>::to_json(tree, std::forward<U>(value));
            j = std::move(tree);
        }
    }

    template <class BasicJson, class U>
    static auto from_json(BasicJson&& j, U& value)
        -> decltype(nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value), void()) {
        const CheckedJsonDetail::NestingGuard nesting;
        if constexpr (CharacterText::IsCharacter<T>) {
            if (!j.is_string()) WrongKind("a character", j.type_name());
            const auto c = CharacterText::FromText<T>(j.template get_ref<const std::string&>());
            if (!c) throw std::invalid_argument("JSON text is not one character of the requested type.");
            value = *c;
            return;
        } else if constexpr (std::is_enum_v<T> &&
                             !CheckedJsonDetail::HasOwnFromJson<std::decay_t<BasicJson>, T>::value) {
            // The package writes an enumeration as its underlying integer but reads it with a plain cast of
            // the number, unchecked; read that integer through the checks below instead.
            value = static_cast<T>(j.template get<typename EnumNumber<std::underlying_type_t<T>>::type>());
            return;
        } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            using Tree = std::decay_t<BasicJson>;
            // The package would read a flag as 0 or 1.
            if (!j.is_number()) WrongKind("a number", j.type_name());
            if (j.is_number_float()) {
                const double d = j.template get_ref<const typename Tree::number_float_t&>();
                if constexpr (std::is_same_v<T, float>) {
                    // Judged after rounding: FLT_MAX is written 3.4028235e38, a little above it as a double.
                    if (!Engine::NumberText::NarrowToFloat(d, value)) Refuse();
                    return;
                } else if constexpr (std::is_integral_v<T>) {
                    // Whole numbers in [lowest, max]; max + 1 is a power of two and exact as a double.
                    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
                    const double low = std::is_signed_v<T> ? -limit : 0.0;
                    if (!(d == std::trunc(d) && d >= low && d < limit)) Refuse();
                }
            } else if constexpr (std::is_integral_v<T>) {
                if (j.is_number_unsigned()) {
                    if (j.template get_ref<const typename Tree::number_unsigned_t&>() >
                        static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                        Refuse();
                    }
                } else if (j.is_number_integer()) {
                    const std::int64_t i = j.template get_ref<const typename Tree::number_integer_t&>();
                    const bool tooLow =
                        i < 0 && (!std::is_signed_v<T> ||
                                  i < static_cast<std::int64_t>(std::numeric_limits<T>::lowest()));
                    const bool tooHigh =
                        i > 0 && static_cast<std::uint64_t>(i) >
                                     static_cast<std::uint64_t>(std::numeric_limits<T>::max());
                    if (tooLow || tooHigh) Refuse();
                }
            }
        }
        nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value);
    }

private:
    // The integer type that holds an enumeration's number: its underlying type, or for a character or
    // flag type (which this mapping reads as text or as a flag) the integer of the same size.
    template <class U, class = void>
    struct EnumNumber {
        using type = U;
    };
    template <class U>
    struct EnumNumber<U, std::enable_if_t<CharacterText::IsCharacter<U>>> {
        using type = std::conditional_t<std::is_signed_v<U>, std::make_signed_t<U>, std::make_unsigned_t<U>>;
    };
    template <class U>
    struct EnumNumber<U, std::enable_if_t<std::is_same_v<U, bool>>> {
        using type = unsigned char;
    };

    [[noreturn]] static void Refuse() {
        throw std::out_of_range("JSON number does not fit the requested type.");
    }
    [[noreturn]] static void WrongKind(const char* expected, const char* found) {
        throw std::invalid_argument(std::string("JSON value has the wrong kind: expected ") + expected +
                                    ", found " + found + ".");
    }
};

/// Shared pointers, with the run-time class of a polymorphic object; defined in ReflectionJsonFacet.h,
/// which the wrappers include.
template <class T>
struct CheckedJsonSerializer<std::shared_ptr<T>, void>;

/// The JSON data tree of the reflection-based wrapper: objects keep their members in insertion order and
/// find them through an index.
using Json = nlohmann::basic_json<Engine::IndexedOrderedMap, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, std::allocator, CheckedJsonSerializer>;

}  // namespace Keld::Save
