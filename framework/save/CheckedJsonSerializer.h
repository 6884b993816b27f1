#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Keld::Save {

/// The JSON package's per-type mapping with one change: numbers read into an arithmetic field are range
/// checked (nlohmann converts out-of-range numbers with a plain cast, which is undefined for floats).
/// Everything else is the package's own mapping, including a type's `to_json`/`from_json` found by
/// argument-dependent lookup. An unfit number raises std::out_of_range.
template <class T, class = void>
struct CheckedJsonSerializer {
    template <class BasicJson, class U>
    static auto to_json(BasicJson& j, U&& value)
        -> decltype(nlohmann::adl_serializer<T>::to_json(j, std::forward<U>(value)), void()) {
        if constexpr (std::is_same_v<std::decay_t<U>, float>) {
            // Through the float's shortest text, so 0.1f prints as 0.1 rather than as its double expansion.
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, value).ptr;
            double widened = 0;
            std::from_chars(text, end, widened);
            nlohmann::adl_serializer<double>::to_json(j, widened);
        } else {
            nlohmann::adl_serializer<T>::to_json(j, std::forward<U>(value));
        }
    }

    template <class BasicJson, class U>
    static auto from_json(BasicJson&& j, U& value)
        -> decltype(nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value), void()) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            using Tree = std::decay_t<BasicJson>;
            if (j.is_number_float()) {
                const double d = j.template get_ref<const typename Tree::number_float_t&>();
                if constexpr (std::is_integral_v<T>) {
                    // Whole numbers in [lowest, max]; max + 1 is a power of two and exact as a double.
                    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
                    const double low = std::is_signed_v<T> ? -limit : 0.0;
                    if (!(d == std::trunc(d) && d >= low && d < limit)) Refuse();
                } else if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                    Refuse();
                }
            } else if constexpr (std::is_integral_v<T>) {
                if (j.is_number_unsigned()) {
                    if (j.template get_ref<const typename Tree::number_unsigned_t&>() >
                        static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                        Refuse();
                    }
                } else if (j.is_number_integer()) {
                    const std::int64_t i = j.template get_ref<const typename Tree::number_integer_t&>();
                    const bool tooLow = i < 0 && (!std::is_signed_v<T> ||
                                                  i < static_cast<std::int64_t>(std::numeric_limits<T>::lowest()));
                    const bool tooHigh = i > 0 && static_cast<std::uint64_t>(i) >
                                                      static_cast<std::uint64_t>(std::numeric_limits<T>::max());
                    if (tooLow || tooHigh) Refuse();
                }
            }
        }
        nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value);
    }

private:
    [[noreturn]] static void Refuse() {
        throw std::out_of_range("JSON number does not fit the requested type.");
    }
};

/// The JSON data tree of the reflection-based wrapper: objects keep their members in insertion order.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, std::allocator, CheckedJsonSerializer>;

}  // namespace Keld::Save
