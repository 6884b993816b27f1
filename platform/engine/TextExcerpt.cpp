/*
 * Escapes text byte by byte into printable ASCII and stops before the limit would be passed.
 */
#include "platform/engine/TextExcerpt.h"

namespace Engine {

std::string TextExcerpt(std::string_view text, std::size_t maxCharacters) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::string piece;
        if (byte == '\\') {
            piece = "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            piece = static_cast<char>(byte);
        } else {
            // A newline, byte 0x0A, becomes the four characters \x0a.
            piece = {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
        }
        // Escapes are never split: with a limit of 5, "ab" plus a newline gives "ab...". The dots
        // come on top of the limit.
        if (written + piece.size() > maxCharacters) return out + "...";
        out += piece;
        written += piece.size();
    }
    return out;
}

}  // namespace Engine
