#pragma once

#include <string>
#include <utility>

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

    /// A bare `name` in a page, `--name` on the command line.
    static QueryOption Switch(std::string name) { return {std::move(name), true, false, false, {}}; }
    /// `name=value` in a page, `--name value` on the command line.
    static QueryOption Valued(std::string name) { return {std::move(name), true, true, false, {}}; }
    /// Known to the program but with no meaning in a page, which refuses it.
    static QueryOption DesktopOnly(std::string name) { return {std::move(name), false, false, false, {}}; }
};

}  // namespace Engine::Host
