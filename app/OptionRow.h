#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/flow/DailyDate.h"

struct Options;

/// One option of tall-order, as a row of the options table (`OptionRows()`): everything the command line,
/// the usage text and a page's query string know of it. Adding an option is a field of `Options` and a row.
struct OptionRow {
    /// An option without a value: it sets its field to true.
    struct Switch {
        bool Options::*field;
    };
    /// A whole number from `min` to `max`, both included.
    template <class Field>
    struct Whole {
        Field Options::*field;
        long long min;
        long long max;
    };
    /// One of the words in `choices`, separated by spaces.
    struct Choice {
        std::string Options::*field;
        std::string_view choices;
    };
    /// A file or folder name, not empty.
    struct Path {
        std::filesystem::path Options::*field;
    };
    /// A text, not empty, read further by the option's user (a replay code, a list of ticks).
    struct Text {
        std::string Options::*field;
    };
    /// A day "YYYY-MM-DD" that is not in the future (UTC); the value may be left out, for today. In a page,
    /// `name=value` or a bare `name`.
    struct Day {
        std::optional<DailyDate> Options::*field;
    };
    using Value = std::variant<Switch, Whole<std::optional<long>>, Whole<std::optional<std::uint32_t>>,
                               Whole<int>, Choice, Path, Text, Day>;

    /// Whether a page's query string may set the option.
    enum class InPage {
        /// Only on the command line: a page that names it is refused, as the option means nothing there.
        No,
        /// `name=value` or a bare `name` in the query, as on the command line.
        Yes,
        /// A bare `name` in the query, standing for the option with `pageValue`.
        Bare,
    };

    /// On the command line, with its leading "--".
    std::string_view name;
    /// What the value is called in the usage text ("N", "FILE", "DIR", "MODE"); empty for a switch.
    std::string_view valueName;
    /// One line for the usage text, in lower case, with no full stop.
    std::string_view help;
    /// The value's type and range, and the field of `Options` it fills.
    Value value;
    InPage inPage = InPage::No;
    /// For `InPage::Bare`: the value the bare name stands for in a page.
    std::string_view pageValue = {};
    /// A second name that does the same ("-h"); empty for none.
    std::string_view alias = {};

    /// The name as a page's query string writes it: without the leading "--".
    std::string_view QueryName() const { return name.substr(2); }
};
