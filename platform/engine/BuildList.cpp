/*
 * Appends scenes and finds them by name with a linear scan.
 */
#include "platform/engine/BuildList.h"

namespace Engine {

int BuildList::Add(std::string name, Builder builder) {
    entries_.push_back(Entry{std::move(name), std::move(builder)});
    return Count() - 1;
}

std::optional<int> BuildList::IndexOf(std::string_view name) const {
    // Without this an empty name would match the first unnamed scene.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < Count(); ++i) {
        if (entries_[i].name == name) return i;
    }
    return std::nullopt;
}

}  // namespace Engine
