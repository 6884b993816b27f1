/*
 * Cuts a query at each "&", decodes name and value separately, and turns them into command-line
 * words according to the list the name is found in. The first bad part ends the parse with an
 * error, and words from earlier parts stay in the result beside it.
 */
#include "platform/web/QueryArguments.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Engine::Web {

namespace {

constexpr std::array<std::string_view, 3> ValuedOptions{"seed", "games", "ads"};
constexpr std::array<std::string_view, 5> FlagOptions{"autoplay", "mute", "editor", "verbose",
                                                      "reduce-motion"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives nullopt for a "%" without two hex digits after it, which differs from an empty but valid
// text.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" stops here since 0 + 2 >= 2, while "%41"
            // gives 4 * 16 + 1 = 65, an "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool Contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

QueryArguments QueryArguments::Parse(std::string_view query) {
    QueryArguments result;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::size_t start = 0;
    // A trailing "&" leaves start equal to the size, which yields one empty part; after the last
    // part start is size + 1 and the loop ends.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t equals = part.find('=');
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of the text.
        // Without "=", substr takes the whole part as the name.
        const std::optional<std::string> name = Decode(part.substr(0, equals));
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::optional<std::string>() : Decode(part.substr(equals + 1));
        // An empty optional value is an error only if "=" was there; "seed=" has a value, the
        // empty string.
        if (!name || (equals != std::string_view::npos && !value)) {
            result.error = "malformed query part '" + std::string(part) + "'";
            return result;
        }
        if (*name == "trace") {
            // A page has no files to write: its trace goes to the browser's console, a line an event.
            if (value) {
                result.error = "option --trace takes no value in a page";
                return result;
            }
            result.words.insert(result.words.end(), {"--trace", "/dev/stdout"});
        } else if (Contains(FlagOptions, *name)) {
            if (value) {
                result.error = "option --" + *name + " takes no value";
                return result;
            }
            result.words.push_back("--" + *name);
        } else if (Contains(ValuedOptions, *name)) {
            if (!value) {
                result.error = "option --" + *name + " needs a value";
                return result;
            }
            result.words.push_back("--" + *name);
            result.words.push_back(*value);
        } else {
            result.error = "unknown option --" + *name;
            return result;
        }
    }
    return result;
}

}  // namespace Engine::Web
