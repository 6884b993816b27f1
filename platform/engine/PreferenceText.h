#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/PreferenceFile.h"

namespace Engine {

/// The text of the preference file, read and written: its JSON shape, its number form, the hexadecimal
/// form of what is not UTF-8, and the size a store's entries take in it. Stateless; any thread.
///
/// Shape: {"values":{"key":{"int":5},"other":{"float":0.5},"name":{"string":"x"}},"version":1}, two
/// spaces an indent. JSON text is UTF-8, so an entry whose key or text is not goes to the member "hex"
/// instead, with its key and its text written as hexadecimal bytes: {"hex":{"6bff":{"string":"fffe"}}}.
/// Readers that do not know "hex" still read every other entry. Numbers are written as `NumberText`
/// writes them: plain decimal, the fewest digits that read back exactly, never an exponent.
class PreferenceText {
public:
    PreferenceText() = delete;

    using Map = std::map<std::string, PreferenceFile::Value, std::less<>>;

    /// What a text holds: every entry that reads, and what damage there is: in the whole text
    /// (`problem`), or in single entries (those that do not read, those given more than once).
    struct Parsed {
        Map values;
        std::string problem;
        std::vector<std::string> badKeys;
        std::vector<std::string> repeatedKeys;
    };
    static Parsed Parse(const std::string& text);

    /// The file's text for `values`. Floats JSON cannot hold (infinity, NaN) are left out with a warning,
    /// and taken out of `values`, so that it matches the file.
    static std::string Format(Map& values);

    /// The bytes one entry adds to the text, its separator included; the whole text is at most
    /// `EmptySize` plus the entries' sizes.
    static std::size_t EntrySize(std::string_view key, const PreferenceFile::Value& value);
    static constexpr std::size_t EmptySize = 64;

    /// `text` quoted for a log line, cut to a readable length.
    static std::string Quote(std::string_view text);
};

}  // namespace Engine
