#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/NumberText.h"

namespace Engine {

/// JSON text to and from nlohmann-json trees, for every JSON reader and writer of the program, so that
/// all of them write numbers alike and refuse the same texts. Works with any `nlohmann::basic_json`
/// instantiation. Stateless; any thread.
class JsonText {
public:
    JsonText() = delete;

    /// Compact JSON (no white space between tokens). Numbers are written by `NumberText`, in plain decimal:
    /// a floating-point value keeps a ".0" when it is whole ("2.0"), so that it reads back as
    /// floating-point. Throws std::invalid_argument for a non-finite number; the package's type_error
    /// for text that is not UTF-8.
    template <class BasicJson>
    static std::string Print(const BasicJson& tree) {
        std::string out;
        Append(tree, out);
        return out;
    }

    /// The tree of `text`. Throws std::invalid_argument "Text is not JSON." for anything but one JSON
    /// value, and for an object that names a member twice (which JSON leaves undefined; the package would
    /// keep one of them silently).
    template <class BasicJson>
    static BasicJson Parse(std::string_view text) {
        std::vector<std::set<std::string, std::less<>>> keys;
        std::optional<std::string> duplicate;
        using Event = typename BasicJson::parse_event_t;
        auto watch = [&](int, Event event, BasicJson& parsed) {
            if (event == Event::object_start) {
                keys.emplace_back();
            } else if (event == Event::object_end) {
                if (!keys.empty()) keys.pop_back();
            } else if (event == Event::key && !keys.empty()) {
                const auto& key = parsed.template get_ref<const typename BasicJson::string_t&>();
                if (!keys.back().insert(key).second && !duplicate) duplicate = key;
            }
            return true;
        };
        BasicJson tree = BasicJson::parse(text.begin(), text.end(), watch, false);
        if (tree.is_discarded()) throw std::invalid_argument("Text is not JSON.");
        if (duplicate) throw std::invalid_argument("JSON object names a member twice: " + *duplicate);
        return tree;
    }

private:
    template <class BasicJson>
    static void Append(const BasicJson& j, std::string& out) {
        if (j.is_object()) {
            out.push_back('{');
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                out += BasicJson(it.key()).dump();
                out.push_back(':');
                Append(it.value(), out);
            }
            out.push_back('}');
        } else if (j.is_array()) {
            out.push_back('[');
            bool first = true;
            for (const auto& element : j) {
                if (!first) out.push_back(',');
                first = false;
                Append(element, out);
            }
            out.push_back(']');
        } else if (j.is_number_float()) {
            const double value = j.template get_ref<const typename BasicJson::number_float_t&>();
            if (!std::isfinite(value)) throw std::invalid_argument("JSON cannot hold a non-finite number.");
            const std::string text = NumberText::Format(value);
            out += text;
            if (text.find('.') == std::string::npos) out += ".0";
        } else if (j.is_number_unsigned()) {
            out += NumberText::Format(j.template get_ref<const typename BasicJson::number_unsigned_t&>());
        } else if (j.is_number_integer()) {
            out += NumberText::Format(j.template get_ref<const typename BasicJson::number_integer_t&>());
        } else {
            // Text, flags, null: the package's own form (it escapes and checks text).
            out += j.dump();
        }
    }
};

}  // namespace Engine
