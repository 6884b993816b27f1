// Strict UTF-8 reading, as the glyph atlas, the character texts and the preference file share it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Utf8.h"

namespace {

using Engine::Utf8;

// Reads all of `text` as a renderer does: a malformed byte stands for itself, marked 0xFFFD.
std::vector<char32_t> ReadAll(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) out.push_back(Utf8::DecodeNext(text, i).value_or(0xFFFD));
    return out;
}

TEST(Utf8Test, WellFormedTextReadsAndEverythingElseIsRefusedByteByByte) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        std::vector<char32_t> read;
    };
    const Case cases[] = {
        {"empty", "", true, {}},
        {"ascii", "Tall", true, {'T', 'a', 'l', 'l'}},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x94", true, {0xE9, 0x20AC, 0x1F354}},
        {"largest", "\xF4\x8F\xBF\xBF", true, {0x10FFFF}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"overlong slash", "\xC0\xAF", false, {0xFFFD, 0xFFFD}},
        {"surrogate half", "\xED\xA0\x80", false, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"cut short, then ascii",
         "\xE2\x82"
         "A",
         false,
         {0xFFFD, 0xFFFD, 'A'}},
        {"stray continuation",
         "\x80"
         "B",
         false,
         {0xFFFD, 'B'}},
        {"not a lead byte", "\xFF\xFE", false, {0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.name;
        EXPECT_EQ(ReadAll(c.text), c.read) << c.name;
    }
}

}  // namespace
