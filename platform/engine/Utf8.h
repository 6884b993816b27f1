#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine {

/// Reading UTF-8 strictly: the shortest form of each character, no UTF-16 surrogate halves, nothing
/// beyond U+10FFFF. Header-only so that the parsers built alone (the fuzz targets) need no other file.
/// Stateless; any thread.
class Utf8 {
public:
    /// The character that starts at byte `i` of `text`, moving `i` past it; for a malformed sequence,
    /// nothing, with `i` moved one byte on (so a reader that goes on resynchronises at the next byte).
    static std::optional<char32_t> DecodeNext(std::string_view text, std::size_t& i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            ++i;
            return std::nullopt;
        }
        if (text.size() - i < length) {
            ++i;
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ++i;
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            ++i;
            return std::nullopt;
        }
        i += length;
        return c;
    }

    /// Whether all of `text` is well-formed UTF-8 (the empty text is).
    static bool IsValid(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            if (!DecodeNext(text, i)) return false;
        }
        return true;
    }
};

}  // namespace Engine
