#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Object.h"
#include "platform/engine/detail/ComponentFields.h"

namespace Engine {

/// A handle to an engine object that may outlive it: it answers "gone" (null) once the object has been
/// destroyed, like a weak pointer. Game code keeps Refs, never raw pointers, across frames.
///
/// A Ref that is a member of a component (also inside a member struct or array, not in a container
/// on the heap) is pointed at the copy of its target when `Instantiate` copies both.
template <class T>
class Ref {
public:
    Ref() { Note(); }
    Ref(std::nullptr_t) { Note(); }
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
        Note();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) { Note(); }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), token_(std::move(other.token_)) { Note(); }
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() = default;

    /// The target, or null when it is gone or was never set.
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// True when the handle was set to an object that has since been destroyed.
    bool IsGone() const { return ptr_ != nullptr && token_.expired(); }
    bool IsSet() const { return ptr_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    /// The pointer last set, alive or not; only for identity comparisons (remapping), never dereferenced.
    const T* Address() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    friend class CloneMap;

    void Note() {
        Detail::ComponentFields::Note(
            this, [](void* field, const CloneMap& map) { static_cast<Ref*>(field)->RemapIn(map); });
    }

    // Needs no complete T (a member Ref's target class may be only declared where its component is
    // built): the target and its copy are of one class, so T lies at the same offset from the Object
    // part of each, and the token points at that part.
    void RemapIn(const CloneMap& map) {
        const std::shared_ptr<const void> alive = token_.lock();
        if (!alive || !ptr_) return;
        const auto* original = static_cast<const Object*>(alive.get());
        Object* copy = map.Find(original);
        if (!copy) return;
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(ptr_) - reinterpret_cast<std::uintptr_t>(original);
        ptr_ = reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(copy) + offset);
        token_ = copy->LifeToken();
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace Engine
