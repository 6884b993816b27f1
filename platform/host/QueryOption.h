#pragma once

#include <string>

namespace Engine::Host {

/// An option that a page's query string may name, as the program describes it to the host: the host
/// reads the query with these and knows no option of its own.
struct QueryOption {
    /// As the query writes it; on the command line it follows "--".
    std::string name;
    /// False: the program knows the option, but it means nothing in a page, which is refused.
    bool inPage = true;
    /// `name=value`; otherwise a bare `name`.
    bool takesValue = false;
    /// With `takesValue`: a bare `name` is allowed too, and stands for the option without its value.
    bool valueOptional = false;
    /// For a bare name: the value that follows it on the command line (empty: none, a switch).
    std::string bareValue;
};

}  // namespace Engine::Host
