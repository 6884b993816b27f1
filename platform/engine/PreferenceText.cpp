#include "platform/engine/PreferenceText.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/TextExcerpt.h"
#include "platform/engine/Utf8.h"

namespace Engine {

namespace {

constexpr int FormatVersion = 1;

std::string ToHex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += Digits[b >> 4];
        out += Digits[b & 0xF];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::optional<PreferenceFile::Value> ReadEntry(const nlohmann::json& entry, bool hexText) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto only = entry.begin();
    const std::string& type = only.key();
    const nlohmann::json& v = only.value();
    if (type == "int") {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<int>(u);
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() &&
                i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<int>(i);
        }
        return std::nullopt;
    }
    if (type == "float") {
        if (!v.is_number()) return std::nullopt;
        // The float the written text stands for (a double just past FLT_MAX, as its shortest text reads,
        // is FLT_MAX); refused when it lies beyond the float range.
        float f = 0.0f;
        if (!NumberText::NarrowToFloat(v.get<double>(), f) || !std::isfinite(f)) return std::nullopt;
        return f;
    }
    if (type == "string" && v.is_string()) {
        if (!hexText) return v.get<std::string>();
        if (std::optional<std::string> bytes = FromHex(v.get<std::string>())) return *std::move(bytes);
    }
    return std::nullopt;
}

// A text as a JSON string literal. Only for valid UTF-8, which the "hex" form keeps to.
std::string JsonString(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

std::string NumberOf(const PreferenceFile::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return NumberText::Format(*i);
    const float f = std::get<float>(value);
    // "-0" would read back as the integer 0, and lose its sign.
    if (f == 0.0f && std::signbit(f)) return "-0.0";
    return NumberText::Format(f);
}

// Whether the entry goes to "hex".
bool Encoded(std::string_view key, const PreferenceFile::Value& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return !Utf8::IsValid(key) || (text && !Utf8::IsValid(*text));
}

// One entry as the file holds it, indented, without its separator.
std::string EntryText(std::string_view key, const PreferenceFile::Value& value, bool encoded) {
    std::string out = "    ";
    out += JsonString(encoded ? ToHex(key) : std::string(key));
    out += ": {\n      ";
    if (const std::string* text = std::get_if<std::string>(&value)) {
        out += "\"string\": ";
        out += JsonString(encoded ? ToHex(*text) : *text);
    } else {
        out += std::holds_alternative<int>(value) ? "\"int\": " : "\"float\": ";
        out += NumberOf(value);
    }
    out += "\n    }";
    return out;
}

// Entries as the members of one object, at the top level's indent.
void AppendObject(std::string& out, const char* name, const std::vector<std::string>& entries, bool last) {
    out += "  \"";
    out += name;
    out += "\": ";
    if (entries.empty()) {
        out += "{}";
    } else {
        out += "{\n";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            out += entries[i];
            out += i + 1 < entries.size() ? ",\n" : "\n";
        }
        out += "  }";
    }
    out += last ? "\n" : ",\n";
}

// Keys given more than once, as the parser meets them: in the top object, and per entry (by its key as
// written) in "values" and "hex", also where the repeat is inside the entry.
struct Repeats {
    std::set<std::string> top;
    std::set<std::string> values;
    std::set<std::string> hex;
};

// Finds the repeated keys in one pass of the SAX parser, in time linear in the text (the tree parser's
// callbacks rescan an object's members at every member's end). Builds nothing.
class RepeatFinder final : public nlohmann::json::json_sax_t {
public:
    Repeats repeats;

    bool start_object(std::size_t) override {
        levels_.emplace_back();
        return true;
    }
    bool end_object() override {
        if (!levels_.empty()) levels_.pop_back();
        return true;
    }
    bool key(string_t& name) override {
        if (levels_.empty()) return true;
        Level& level = levels_.back();
        level.current = name;
        if (level.keys.insert(name).second) return true;
        if (levels_.size() == 1) {
            repeats.top.insert(name);
        } else {
            std::set<std::string>* in = levels_[0].current == "values" ? &repeats.values
                                        : levels_[0].current == "hex"  ? &repeats.hex
                                                                       : nullptr;
            if (in) in->insert(levels_[1].current);
        }
        return true;
    }
    // Arrays hold no keys: their objects, if any, are levels of their own below the current one.
    bool start_array(std::size_t) override {
        levels_.emplace_back();
        return true;
    }
    bool end_array() override { return end_object(); }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Level {
        std::set<std::string> keys;
        std::string current;
    };
    std::vector<Level> levels_;
};

}  // namespace

PreferenceText::Parsed PreferenceText::Parse(const std::string& text) {
    Parsed c;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        c.problem = "it is not valid JSON";
        return c;
    }
    // The parser keeps the last of repeated keys without a word: this sees every one of them.
    RepeatFinder finder;
    nlohmann::json::sax_parse(text, &finder);
    const Repeats& repeats = finder.repeats;
    if (!repeats.top.empty()) {
        c.problem = "the member " + Quote(*repeats.top.begin()) + " appears more than once";
        return c;
    }
    const auto values = doc.is_object() ? doc.find("values") : doc.end();
    if (!doc.is_object() || values == doc.end() || !values->is_object()) {
        c.problem = "it has no \"values\" object";
        return c;
    }
    for (const auto& [key, entry] : values->items()) {
        if (repeats.values.count(key) != 0) {
            c.repeatedKeys.push_back(key);
        } else if (std::optional<PreferenceFile::Value> v = ReadEntry(entry, false)) {
            c.values.insert_or_assign(key, *std::move(v));
        } else {
            c.badKeys.push_back(key);
        }
    }
    const auto hex = doc.find("hex");
    if (hex == doc.end()) return c;
    if (!hex->is_object()) {
        c.badKeys.push_back("hex");
        return c;
    }
    for (const auto& [key, entry] : hex->items()) {
        if (repeats.hex.count(key) != 0) {
            c.repeatedKeys.push_back(key);
            continue;
        }
        std::optional<std::string> raw = FromHex(key);
        std::optional<PreferenceFile::Value> v = raw ? ReadEntry(entry, true) : std::nullopt;
        if (v) {
            c.values.insert_or_assign(*std::move(raw), *std::move(v));
        } else {
            c.badKeys.push_back(key);
        }
    }
    return c;
}

std::string PreferenceText::Format(Map& values) {
    std::vector<std::string> plain;
    std::vector<std::string> hex;
    for (auto it = values.begin(); it != values.end();) {
        const std::string& key = it->first;
        const PreferenceFile::Value& value = it->second;
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            Log::Warning("Preference " + Quote(key) +
                         " holds a float that JSON cannot store; it is not written");
            it = values.erase(it);
            continue;
        }
        const bool encoded = Encoded(key, value);
        (encoded ? hex : plain).push_back(EntryText(key, value, encoded));
        ++it;
    }
    std::string out = "{\n";
    if (!hex.empty()) AppendObject(out, "hex", hex, false);
    AppendObject(out, "values", plain, false);
    out += "  \"version\": " + std::to_string(FormatVersion) + "\n}\n";
    return out;
}

std::size_t PreferenceText::EntrySize(std::string_view key, const PreferenceFile::Value& value) {
    return EntryText(key, value, Encoded(key, value)).size() + 2;
}

std::string PreferenceText::Quote(std::string_view text) {
    std::string out = "\"";
    out += TextExcerpt(text, 40);
    out += '"';
    return out;
}

}  // namespace Engine
