#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/save/CharacterText.h"
#include "platform/engine/json/JsonUtility.h"

namespace Save {

/// Objects to JSON through the engine's `JsonUtility`, and bare flags, numbers and text to and from
/// their plain text, which that utility cannot write or read on its own.
///
/// Plain texts: a flag is "True" or "False"; numbers are written and read in one fixed format
/// (`Engine::NumberText`: plain decimal, never an exponent, the shortest text that reads back to the same
/// value; "NaN", "Infinity"), whatever the device's language; a character is itself in UTF-8 (u'A' is
/// "A"; a char byte from 0x80 on is the character of that number, see `CharacterText`); text is itself,
/// unquoted. Stateless; any thread.
class LightweightJsonSerializerWrapper {
public:
    LightweightJsonSerializerWrapper() = delete;

    /// The plain text of a flag, number, character or text; otherwise the object's compact JSON. Throws
    /// std::invalid_argument for a character value that is no character (a lone UTF-16 surrogate).
    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (std::is_same_v<T, bool>) {
            return obj ? "True" : "False";
        } else if constexpr (Keld::Save::CharacterText::IsCharacter<T>) {
            return Keld::Save::CharacterText::ToText(obj);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return NumberText(obj);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(obj));
        } else {
            return Engine::JsonUtility::ToJson(obj);
        }
    }

    /// Reads `json` as a T. Flags: "True"/"False" in any letter case, anything else false. 32-bit
    /// integers, floats and doubles: decimal text (white space around it allowed), anything else 0.
    /// Text: `json` itself. Other primitive types throw std::invalid_argument
    /// "Serializer doesn't handle primitive type: <name>". Objects: `JsonUtility::FromJson`.
    template <class T>
    static T FromJson(std::string_view json) {
        if constexpr (std::is_same_v<T, bool>) {
            return ParseFlag(json);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return ParseInt32(json);
        } else if constexpr (std::is_same_v<T, float>) {
            return ParseFloat(json);
        } else if constexpr (std::is_same_v<T, double>) {
            return ParseDouble(json);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return std::string(json);
        } else if constexpr (std::is_arithmetic_v<T>) {
            throw std::invalid_argument(std::string("Serializer doesn't handle primitive type: ") +
                                        PrimitiveName<T>());
        } else {
            return Engine::JsonUtility::FromJson<T>(json);
        }
    }

private:
    static std::string NumberText(long long value);
    static std::string NumberText(unsigned long long value);
    static std::string NumberText(float value);
    static std::string NumberText(double value);
    static std::string NumberText(long double value) { return NumberText(static_cast<double>(value)); }
    template <class T>
    static std::string NumberText(T value) {
        if constexpr (std::is_signed_v<T>) {
            return NumberText(static_cast<long long>(value));
        } else {
            return NumberText(static_cast<unsigned long long>(value));
        }
    }

    static bool ParseFlag(std::string_view text);
    static std::int32_t ParseInt32(std::string_view text);
    static float ParseFloat(std::string_view text);
    static double ParseDouble(std::string_view text);

    // The short names of the runtime's primitive types, as the error text gives them.
    template <class T>
    static constexpr const char* PrimitiveName() {
        if constexpr (std::is_same_v<T, char>) return "Char";
        if constexpr (std::is_same_v<T, wchar_t> || std::is_same_v<T, char16_t> ||
                      std::is_same_v<T, char32_t>)
            return "Char";
        if constexpr (std::is_floating_point_v<T>) return "LongDouble";
        if constexpr (std::is_signed_v<T>) {
            switch (sizeof(T)) {
                case 1:
                    return "SByte";
                case 2:
                    return "Int16";
                case 4:
                    return "Int32";
                default:
                    return "Int64";
            }
        } else {
            switch (sizeof(T)) {
                case 1:
                    return "Byte";
                case 2:
                    return "UInt16";
                case 4:
                    return "UInt32";
                default:
                    return "UInt64";
            }
        }
    }
};

}  // namespace Save
