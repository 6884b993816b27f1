#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Web {

/// A page's query string read as command-line words, so that the program's own parser checks it.
struct QueryArguments {
    std::vector<std::string> words;
    /// Empty, or a one-line error in the parser's words: a malformed query, a value missing or given
    /// where none belongs, or an option that has no meaning in a page.
    std::string error;

    /// `query` is the part after "?" (a leading "?" is skipped too). `name=value` pairs and bare names,
    /// separated by "&", percent-decoded ("+" is a space); "seed=7&autoplay" gives "--seed 7 --autoplay".
    /// The options a page understands: seed, games, ads (with a value) and autoplay, mute, editor,
    /// verbose (without); trace (without) writes the trace to the console. Empty parts ("a&&b", a trailing
    /// "&") are skipped.
    static QueryArguments Parse(std::string_view query);
};

}  // namespace Engine::Web
