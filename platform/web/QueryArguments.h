#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/QueryOption.h"

namespace Engine::Web {

/// A page's query string read as command-line words, so that the program's own parser checks it.
struct QueryArguments {
    std::vector<std::string> words;
    /// Empty, or a one-line error in the parser's words: a malformed query, a value missing or given
    /// where none belongs, or an option that has no meaning in a page.
    std::string error;
    /// The names in the query that are no option at all, in the order met: links carry such parameters
    /// (`utm_source`, `fbclid`, `ref`), and they are left out of `words`.
    std::vector<std::string> ignored;

    /// `query` is the part after "?" (a leading "?" is skipped too). `name=value` pairs and bare names,
    /// separated by "&", percent-decoded ("+" is a space); with the program's `options`,
    /// "seed=7&autoplay" gives "--seed 7 --autoplay". Empty parts ("a&&b", a trailing "&") are skipped.
    static QueryArguments Parse(std::string_view query, const std::vector<Host::QueryOption>& options);
};

}  // namespace Engine::Web
