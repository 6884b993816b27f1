#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Engine {

/// The one text form of numbers that the engine and everything above it writes and reads, whatever the
/// device's language or the C++ library.
///
/// Writing gives plain decimal, never an exponent: the fewest significant digits that read back to
/// exactly the same value, "-" for negatives, a "." only when there is a fraction: 0.1f is "0.1",
/// 100000.0f is "100000", 0.0001 is "0.0001", FLT_MAX is "340282350000000000000000000000000000000",
/// -0.0 is "-0". The non-finite values, which have no decimal form, are written "NaN", "Infinity" and
/// "-Infinity" (the forms JavaScript prints), and read back.
///
/// Reading takes the whole text, with nothing around it: an optional "-", digits with an optional
/// fraction, an optional exponent ("1e+05", "2.5E-3", ".5" and "5." read too, so older texts keep
/// reading), or "nan", "inf" or "infinity" in any letter case with an optional "-". The value is
/// rounded to the nearest representable one; a value too small rounds to 0, one too large for the type
/// is refused (false), as is a malformed text. No '+', no white space, no hexadecimal.
///
/// Where the C++ library has the floating-point `std::to_chars` / `std::from_chars` they do the work;
/// elsewhere (emscripten's libc++ 13) the C library does, through `FormatPortable` / `ParsePortable`.
/// Both give the same texts. Stateless; any thread.
class NumberText {
public:
    NumberText() = delete;

    static std::string Format(double value);
    static std::string Format(float value);
    template <std::integral T>
    requires(!std::is_same_v<T, bool>) static std::string Format(T value) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        return std::string(buffer, end);
    }

    /// True and `value` set when `text` is a number the type holds; false (and `value` unchanged) otherwise.
    static bool Parse(std::string_view text, double& value);
    static bool Parse(std::string_view text, float& value);
    /// Integers: an optional "-" (for signed types) and decimal digits, within the type's range.
    template <std::integral T>
    requires(!std::is_same_v<T, bool>) static bool Parse(std::string_view text, T& value) {
        if (text.empty() || text.front() == '+') return false;
        T parsed{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size()) return false;
        value = parsed;
        return true;
    }

    /// The same conversions through the C library only (`snprintf` and `strtod`), without the C++
    /// library's floating-point forms. What `Format` and `Parse` use where those are missing; public so
    /// that it is built and tested on every platform.
    static std::string FormatPortable(double value);
    static std::string FormatPortable(float value);
    static bool ParsePortable(std::string_view text, double& value);
    static bool ParsePortable(std::string_view text, float& value);

    /// The double that a float's text reads as: 0.1f gives 0.1, not 0.100000001490116. A float kept as
    /// this double in a JSON tree prints as the float does, and `NarrowToFloat` takes it back exactly. (In
    /// the rare case where that double lies exactly halfway between two floats, it is the next double
    /// towards the float instead, which prints with more digits but still reads back.)
    static double WidenAsText(float value);
    /// The float nearest `value`, judged after rounding: a double a little above FLT_MAX (such as
    /// 3.4028235e38, FLT_MAX's own shortest text) rounds to FLT_MAX and fits. False, and `result`
    /// unchanged, when the value rounds beyond the float range. NaN and infinities carry over.
    static bool NarrowToFloat(double value, float& result);

    /// True when `Format` and `Parse` run on the C++ library's floating-point conversions in this build.
    static bool UsesLibraryConversions();
};

}  // namespace Engine
