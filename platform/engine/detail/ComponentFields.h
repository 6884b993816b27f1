#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Not part of the API: the engine's own machinery, installed only because public templates use it.

namespace Engine {
class CloneMap;
class Component;
}  // namespace Engine

namespace Engine::Detail {

/// Where a component keeps its Refs and inspector events, so that `Instantiate` remaps a copy's without
/// the class doing it. While `AddComponent` constructs a component, every Ref and inspector event
/// constructed on the main thread is noted; those lying inside the new object are its members (also
/// inside member structs and arrays), the rest (locals, elements on the heap) are dropped. A copy has
/// the same layout, so the offsets found once serve every copy of every generation.
class ComponentFields {
public:
    using RemapFunction = void (*)(void* field, const CloneMap& map);

    /// Called by the constructors of Ref and InspectorEvent; costs one load unless a component is
    /// being built.
    static void Note(void* field, RemapFunction remap) {
        if (Scope* scope = current_) scope->noted.push_back({reinterpret_cast<std::uintptr_t>(field), remap});
    }

    /// Notes what is constructed during its lifetime; a scope opened inside another sees only its own.
    class Scope {
    public:
        Scope() : outer_(current_) { current_ = this; }
        ~Scope() { current_ = outer_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        /// Ends noting and keeps what lies inside `object` (null when nothing does).
        template <class T>
        std::shared_ptr<const ComponentFields> Take(const T& object) {
            current_ = outer_;
            const auto begin = reinterpret_cast<std::uintptr_t>(std::addressof(object));
            const auto base =
                reinterpret_cast<std::uintptr_t>(static_cast<const Component*>(std::addressof(object)));
            std::shared_ptr<ComponentFields> fields;
            for (const Noted& n : noted) {
                if (n.address < begin || n.address >= begin + sizeof(T)) continue;
                if (!fields) fields = std::make_shared<ComponentFields>();
                fields->fields_.push_back({static_cast<std::ptrdiff_t>(n.address - base), n.remap});
            }
            return fields;
        }

    private:
        friend class ComponentFields;
        struct Noted {
            std::uintptr_t address;
            RemapFunction remap;
        };
        std::vector<Noted> noted;
        Scope* outer_;
    };

    /// Remaps the fields of `copy`, a component of the very class these offsets were found in.
    void Remap(Component& copy, const CloneMap& map) const {
        const auto base = reinterpret_cast<std::uintptr_t>(&copy);
        for (const Field& f : fields_)
            f.remap(reinterpret_cast<void*>(base + static_cast<std::uintptr_t>(f.offset)), map);
    }

private:
    struct Field {
        std::ptrdiff_t offset;  // from the Component part of the object, in bytes
        RemapFunction remap;
    };
    std::vector<Field> fields_;

    static inline thread_local Scope* current_ = nullptr;
};

}  // namespace Engine::Detail
