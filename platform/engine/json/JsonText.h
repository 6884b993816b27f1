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

    /// The deepest nesting of objects and lists that is written or read: the top-level object or list
    /// is level 1. Deeper values are refused (std::invalid_argument), so that no reader or writer, nor
    /// the conversions of nested records above them, can run the stack out.
    static constexpr int MaxDepth = 512;

    /// Refuses a value nested deeper than `MaxDepth` (std::invalid_argument), with the one message.
    [[noreturn]] static void RefuseTooDeep() {
        throw std::invalid_argument("JSON nests deeper than " + std::to_string(MaxDepth) + " levels.");
    }

    /// Compact JSON (no white space between tokens). Numbers are written by `NumberText`, in plain decimal:
    /// a floating-point value keeps a ".0" when it is whole ("2.0"), so that it reads back as
    /// floating-point. Throws std::invalid_argument for a non-finite number and for nesting deeper than
    /// `MaxDepth`; the package's type_error for text that is not UTF-8.
    template <class BasicJson>
    static std::string Print(const BasicJson& tree) {
        std::string out;
        Append(tree, out, 0);
        return out;
    }

    /// The tree of `text`. Throws std::invalid_argument "Text is not JSON." for anything but one JSON
    /// value, for nesting deeper than `MaxDepth`, and for an object that names a member twice (which JSON
    /// leaves undefined; the package would keep one of them silently).
    template <class BasicJson>
    static BasicJson Parse(std::string_view text) {
        std::vector<std::set<std::string, std::less<>>> keys;
        std::optional<std::string> duplicate;
        bool tooDeep = false;
        using Event = typename BasicJson::parse_event_t;
        // The package's parser keeps its own stack, so it reads any depth; what is built from the tree
        // afterwards may recurse, so the depth is judged here. `depth` counts the enclosing values.
        auto watch = [&](int depth, Event event, BasicJson& parsed) {
            if ((event == Event::object_start || event == Event::array_start) && depth >= MaxDepth) {
                tooDeep = true;
            }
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
        if (tooDeep) RefuseTooDeep();
        if (duplicate) throw std::invalid_argument("JSON object names a member twice: " + *duplicate);
        return tree;
    }

private:
    // `depth`: the objects and lists around `j`.
    template <class BasicJson>
    static void Append(const BasicJson& j, std::string& out, int depth) {
        if (j.is_structured() && depth >= MaxDepth) RefuseTooDeep();
        if (j.is_object()) {
            out.push_back('{');
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                out += BasicJson(it.key()).dump();
                out.push_back(':');
                Append(it.value(), out, depth + 1);
            }
            out.push_back('}');
        } else if (j.is_array()) {
            out.push_back('[');
            bool first = true;
            for (const auto& element : j) {
                if (!first) out.push_back(',');
                first = false;
                Append(element, out, depth + 1);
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
