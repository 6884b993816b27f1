/*
 * Does the non-template part of the plain text conversions: all number writers share one
 * formatter, and the number readers share one parser. Unreadable text gives false or zero instead
 * of an exception, so a caller cannot tell a written 0 from bad input.
 */
#include "framework/save/LightweightJsonSerializerWrapper.h"

#include <cctype>

#include "platform/engine/NumberText.h"

namespace Save {

namespace {

std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for a negative char value other than EOF, so the cast must come
    // first.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The whole (trimmed) text as one number, or `fallback`. The engine's number text takes no leading
// '+', which decimal texts may have.
template <class T>
T ParseNumber(std::string_view text, T fallback) {
    text = Trim(text);
    // "+5" is parsed as "5". "+-5" keeps its plus, since dropping it would let the text pass as
    // -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value = fallback;
    // On failure the fallback is returned, whatever the parse left in `value`.
    return Engine::NumberText::Parse(text, value) ? value : fallback;
}

template <class T>
std::string ShortestText(T value) {
    return Engine::NumberText::Format(value);
}

}  // namespace

std::string LightweightJsonSerializerWrapper::NumberText(long long value) {
    return ShortestText(value);
}
std::string LightweightJsonSerializerWrapper::NumberText(unsigned long long value) {
    return ShortestText(value);
}
std::string LightweightJsonSerializerWrapper::NumberText(float value) {
    return ShortestText(value);
}
std::string LightweightJsonSerializerWrapper::NumberText(double value) {
    return ShortestText(value);
}

bool LightweightJsonSerializerWrapper::ParseFlag(std::string_view text) {
    constexpr std::string_view word = "true";
    // There is no trimming here, so "true " has five characters and reads as false.
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
}

std::int32_t LightweightJsonSerializerWrapper::ParseInt32(std::string_view text) {
    return ParseNumber<std::int32_t>(text, 0);
}
float LightweightJsonSerializerWrapper::ParseFloat(std::string_view text) {
    return ParseNumber<float>(text, 0.0f);
}
double LightweightJsonSerializerWrapper::ParseDouble(std::string_view text) {
    return ParseNumber<double>(text, 0.0);
}

}  // namespace Save
