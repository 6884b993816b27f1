#pragma once

#include <unordered_map>

#include "platform/engine/Object.h"

namespace Engine {

template <class T>
class Ref;

/// The correspondence between a copied tree and its copy, handed to components during `Instantiate`
/// so they can point their references at the copies. References to objects outside the copied tree
/// are left as they are.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { map_[&original] = &copy; }

    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(static_cast<const Object*>(original));
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }

    /// Points `ref` at the copy of its target, when that lies inside the copied tree.
    template <class T>
    void Remap(Ref<T>& ref) const {
        ref.RemapIn(*this);
    }

    /// The copy of `original`, or null when it lies outside the copied tree.
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace Engine
