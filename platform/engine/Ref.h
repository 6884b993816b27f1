#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace Engine {

/// A handle to an engine object that may outlive it: it answers "gone" (null) once the object has been
/// destroyed, like a weak pointer. Game code keeps Refs, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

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
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace Engine
