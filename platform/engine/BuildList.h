#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

/// The scenes the program can load: build index = position in the list. A builder is the scene file:
/// it creates the scene's objects, sets their settings and wires their events. Objects it creates go
/// into the scene being built and wake only after the builder returns.
class BuildList {
public:
    using Builder = std::function<void(Scene&)>;

    /// Appends a scene; returns its build index. The name may be empty (such a scene loads by index only).
    int Add(std::string name, Builder builder);

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& NameAt(int index) const { return entries_.at(index).name; }
    const Builder& BuilderAt(int index) const { return entries_.at(index).builder; }
    /// The first entry with this (non-empty) name.
    std::optional<int> IndexOf(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine
