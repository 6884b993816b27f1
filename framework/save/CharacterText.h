#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Utf8.h"

namespace Keld::Save {

/// The character types are characters, not numbers: the serializer wrappers write u'A' as "A". These
/// are the steps between one character and its UTF-8 text. Stateless; any thread.
class CharacterText {
public:
    CharacterText() = delete;

    /// char, wchar_t, char8_t, char16_t and char32_t; not signed char or unsigned char, the byte types.
    template <class T>
    static constexpr bool IsCharacter =
        std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
        std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

    /// `c` as UTF-8 text. A char or char8_t holds a byte: below 0x80 it gives that byte; from 0x80 on,
    /// where a lone byte is no UTF-8 text, the character of the same number (0xE9 gives U+00E9), so that
    /// every byte has a text and reads back. The wider types are code points and give their UTF-8 form.
    /// Throws std::invalid_argument for a value that is no character: a UTF-16 surrogate half or a value
    /// beyond U+10FFFF.
    template <class T>
    static std::string ToText(T c) {
        static_assert(IsCharacter<T>);
        if constexpr (sizeof(T) == 1) {
            return Utf8(static_cast<char32_t>(static_cast<unsigned char>(c)));
        } else {
            return Utf8(static_cast<char32_t>(static_cast<std::make_unsigned_t<T>>(c)));
        }
    }

    /// The one character that `text` holds, or nothing when it holds none, more than one, or one that `T`
    /// cannot hold: beyond U+00FF for char and char8_t (whose byte is the character's number, as
    /// `ToText` writes it), beyond U+FFFF for char16_t.
    template <class T>
    static std::optional<T> FromText(std::string_view text) {
        static_assert(IsCharacter<T>);
        const std::optional<char32_t> c = Decode(text);
        if (!c) return std::nullopt;
        if constexpr (sizeof(T) == 1) {
            if (*c > 0xFF) return std::nullopt;
            return static_cast<T>(static_cast<unsigned char>(*c));
        } else {
            if (sizeof(T) == 2 && *c > 0xFFFF) return std::nullopt;
            return static_cast<T>(*c);
        }
    }

private:
    static std::string Utf8(char32_t c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            throw std::invalid_argument(
                "A UTF-16 surrogate half or a value beyond U+10FFFF is not a character.");
        }
        std::string out;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return out;
    }

    // Exactly one well-formed UTF-8 sequence (shortest form, no surrogates).
    static std::optional<char32_t> Decode(std::string_view text) {
        if (text.empty()) return std::nullopt;
        std::size_t i = 0;
        const std::optional<char32_t> c = Engine::Utf8::DecodeNext(text, i);
        if (!c || i != text.size()) return std::nullopt;
        return c;
    }
};

}  // namespace Keld::Save
