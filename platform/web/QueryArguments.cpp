/*
 * Splits a query at each "&" and turns every part that names a known option into command-line
 * words, in the order met. A part's name is decoded and looked up first; an unknown name is set
 * aside and reading goes on, while the first error in an option's own part ends the parse. Words
 * gathered before an error stay in the result, so `error` must be checked before `words` is used.
 */
#include "platform/web/QueryArguments.h"

#include <algorithm>
#include <optional>

namespace Engine::Web {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Answers nothing when a "%" is not followed by two hex digits. "%2B" gives 2 * 16 + 11 = 43, a
// real "+", since only a literal "+" becomes a space.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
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

// The pointer leads into the caller's vector, so it holds only while that vector is unchanged.
const Host::QueryOption* Find(const std::vector<Host::QueryOption>& options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const Host::QueryOption& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

QueryArguments QueryArguments::Parse(std::string_view query, const std::vector<Host::QueryOption>& options) {
    QueryArguments result;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::size_t start = 0;
    // The last part sets `start` to size + 1, which ends the loop; an empty query takes one turn
    // and is skipped as an empty part.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // Only the first "=" splits: "a=b=c" has the value "b=c".
        const std::size_t equals = part.find('=');
        const std::optional<std::string> name = Decode(part.substr(0, equals));
        const Host::QueryOption* option = name ? Find(options, *name) : nullptr;
        // What others put in a link is theirs to encode: only an option's own part must be well formed.
        if (!option) {
            result.ignored.push_back(name ? *name : std::string(part.substr(0, equals)));
            continue;
        }
        // Empty for a bare name and for a malformed value alike, so `equals` tells them apart
        // below; "seed=" has a value, the empty string.
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::optional<std::string>() : Decode(part.substr(equals + 1));
        if (equals != std::string_view::npos && !value) {
            result.error = "malformed query part '" + std::string(part) + "'";
            return result;
        }
        const std::string word = "--" + *name;
        if (!option->inPage) {
            result.error = "option " + word + " has no meaning in a page";
            return result;
        }
        if (option->takesValue) {
            if (value) {
                result.words.insert(result.words.end(), {word, *value});
            } else if (option->valueOptional) {
                result.words.push_back(word);
            } else {
                result.error = "option " + word + " needs a value";
                return result;
            }
        } else {
            if (value) {
                result.error = "option " + word +
                               (option->bareValue.empty() ? " takes no value" : " takes no value in a page");
                return result;
            }
            result.words.push_back(word);
            if (!option->bareValue.empty()) result.words.push_back(option->bareValue);
        }
    }
    return result;
}

}  // namespace Engine::Web
