#include "platform/engine/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <version>

// The C++ library announces its floating-point to_chars/from_chars with this macro; libc++ 13 (the one
// emscripten ships) has only the integer forms and does not define it. KELD_PORTABLE_NUMBER_TEXT
// forces the C library's path, to try it on a desktop build.
#if defined(__cpp_lib_to_chars) && !defined(KELD_PORTABLE_NUMBER_TEXT)
#define KELD_LIBRARY_NUMBER_TEXT 1
#else
#define KELD_LIBRARY_NUMBER_TEXT 0
#endif

namespace Engine {

namespace {

// A finite number as significant digits and the power of ten of the first one:
// digits "125", exponent -2 is 0.0125.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

// Reads the scientific text that to_chars or printf's %e write ("-1.25e-02"). Any character between
// the digits is taken for the decimal point, so a locale's decimal comma does no harm.
Decimal FromScientific(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
    }
    if (i < text.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        long long e = 0;
        for (; i < text.size(); ++i) e = e * 10 + (text[i] - '0');
        d.exponent = negativeExponent ? -e : e;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.digits.push_back('0');
    return d;
}

std::string Plain(const Decimal& d) {
    std::string out;
    if (d.negative) out.push_back('-');
    const auto count = static_cast<long long>(d.digits.size());
    if (d.digits == "0") {
        out.push_back('0');
    } else if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else if (d.exponent + 1 >= count) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.exponent + 1 - count), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
    }
    return out;
}

template <class T>
std::optional<std::string> NonFinite(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// A validated number text: its sign, what kind it is and, for a finite one, all its mantissa digits
// with the power of ten that scales them as a whole number ("12.5e1" is digits "125", scale 0).
struct Scanned {
    enum class Kind { Finite, NaN, Infinity } kind = Kind::Finite;
    bool negative = false;
    std::string digits;
    long long scale = 0;
};

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerWord[i]) return false;
    }
    return true;
}

std::optional<Scanned> Scan(std::string_view text) {
    Scanned s;
    if (!text.empty() && text.front() == '-') {
        s.negative = true;
        text.remove_prefix(1);
    }
    if (EqualsIgnoringCase(text, "nan")) {
        s.kind = Scanned::Kind::NaN;
        return s;
    }
    if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity")) {
        s.kind = Scanned::Kind::Infinity;
        return s;
    }
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) s.digits.push_back(text[i]);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            s.digits.push_back(text[i]);
            --s.scale;
        }
    }
    if (s.digits.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        // Far beyond any type's range, so a longer exponent changes nothing but the sign of the outcome.
        constexpr long long cap = 1'000'000'000;
        long long e = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) e = std::min(cap, e * 10 + (text[i] - '0'));
        s.scale += negativeExponent ? -e : e;
    }
    if (i != text.size()) return std::nullopt;
    return s;
}

template <class T>
T Special(const Scanned& s) {
    const T v = s.kind == Scanned::Kind::NaN ? std::numeric_limits<T>::quiet_NaN()
                                             : std::numeric_limits<T>::infinity();
    return s.negative ? -v : v;
}

// strtod/strtof on a text with no decimal point ("-125e-3"): the point is the one thing the C locale
// would change, so it never comes into play. A result that overflows is refused; underflow rounds.
template <class T>
bool ConvertWithC(bool negative, const std::string& digits, long long scale, T& value) {
    std::string text;
    text.reserve(digits.size() + 24);
    if (negative) text.push_back('-');
    text += digits;
    text.push_back('e');
    text += std::to_string(scale);
    errno = 0;
    char* end = nullptr;
    T v;
    if constexpr (std::is_same_v<T, float>) {
        v = std::strtof(text.c_str(), &end);
    } else {
        v = std::strtod(text.c_str(), &end);
    }
    if (end != text.c_str() + text.size()) return false;
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

template <class T>
bool ParseWithC(std::string_view text, T& value) {
    const std::optional<Scanned> s = Scan(text);
    if (!s) return false;
    if (s->kind != Scanned::Kind::Finite) {
        value = Special<T>(*s);
        return true;
    }
    return ConvertWithC(s->negative, s->digits, s->scale, value);
}

// The correctly rounded p-digit forms of printf's %e, from 1 digit up, until one reads back exactly.
template <class T>
std::string FormatWithC(T value) {
    if (const auto special = NonFinite(value)) return *special;
    constexpr int maxDigits = std::numeric_limits<T>::max_digits10;
    Decimal d;
    for (int p = 1; p <= maxDigits; ++p) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, static_cast<double>(value));
        d = FromScientific(buffer);
        T back{};
        const long long scale = d.exponent - static_cast<long long>(d.digits.size()) + 1;
        if (ConvertWithC(d.negative, d.digits, scale, back) && back == value) break;
    }
    return Plain(d);
}

#if KELD_LIBRARY_NUMBER_TEXT
template <class T>
std::string FormatWithLibrary(T value) {
    if (const auto special = NonFinite(value)) return *special;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return Plain(FromScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer))));
}

template <class T>
bool ParseWithLibrary(std::string_view text, T& value) {
    const std::optional<Scanned> s = Scan(text);
    if (!s) return false;
    if (s->kind != Scanned::Kind::Finite) {
        value = Special<T>(*s);
        return true;
    }
    T v{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reports underflow as out of range, without a value; the C library rounds it.
    if (error == std::errc::result_out_of_range) return ConvertWithC(s->negative, s->digits, s->scale, value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}
#endif

}  // namespace

#if KELD_LIBRARY_NUMBER_TEXT
std::string NumberText::Format(double value) {
    return FormatWithLibrary(value);
}
std::string NumberText::Format(float value) {
    return FormatWithLibrary(value);
}
bool NumberText::Parse(std::string_view text, double& value) {
    return ParseWithLibrary(text, value);
}
bool NumberText::Parse(std::string_view text, float& value) {
    return ParseWithLibrary(text, value);
}
bool NumberText::UsesLibraryConversions() {
    return true;
}
#else
std::string NumberText::Format(double value) {
    return FormatWithC(value);
}
std::string NumberText::Format(float value) {
    return FormatWithC(value);
}
bool NumberText::Parse(std::string_view text, double& value) {
    return ParseWithC(text, value);
}
bool NumberText::Parse(std::string_view text, float& value) {
    return ParseWithC(text, value);
}
bool NumberText::UsesLibraryConversions() {
    return false;
}
#endif

double NumberText::WidenAsText(float value) {
    double widened = value;
    if (!std::isfinite(value)) return widened;
    Parse(Format(value), widened);
    // Rounding twice (text to double, double to float) can fail where rounding once does not: when the
    // double lands exactly halfway between two floats, the tie may go to the neighbour (7.038531e-26 is
    // one). One step towards the float puts it back on the float's side; its text is longer, but exact.
    float back = 0;
    if (NarrowToFloat(widened, back) && back != value)
        widened = std::nextafter(widened, static_cast<double>(value));
    return widened;
}

bool NumberText::NarrowToFloat(double value, float& result) {
    constexpr double floatMax = std::numeric_limits<float>::max();
    if (!std::isfinite(value) || std::fabs(value) <= floatMax) {
        result = static_cast<float>(value);
        return true;
    }
    // Halfway between FLT_MAX and the next step (2^128), from where rounding goes to infinity.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(value) >= limit) return false;
    result = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return true;
}

std::string NumberText::FormatPortable(double value) {
    return FormatWithC(value);
}
std::string NumberText::FormatPortable(float value) {
    return FormatWithC(value);
}
bool NumberText::ParsePortable(std::string_view text, double& value) {
    return ParseWithC(text, value);
}
bool NumberText::ParsePortable(std::string_view text, float& value) {
    return ParseWithC(text, value);
}

}  // namespace Engine
