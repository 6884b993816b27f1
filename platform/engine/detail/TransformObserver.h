#pragma once

#include <cstdint>

#include "platform/engine/Transform.h"

// Not part of the API: the engine's own machinery, installed only because the window backend's
// renderer headers derive from it.

namespace Engine::Detail {

/// Told of every change of the local values of the transforms it observes, so that a system following
/// many transforms (physics, the renderer's scene cache) visits only those that changed instead of
/// polling all of them.
class TransformObserver {
public:
    /// Right after `transform`'s local position, rotation, scale or parent changed (main thread).
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

/// The observer hooks of Transform.
struct TransformObservers {
    /// The one observer told of this transform's changes (null: none). The observer must clear itself
    /// before it goes; copies start unobserved.
    static void Set(Transform& t, TransformObserver* observer) { t.observer_ = observer; }
    static TransformObserver* Of(const Transform& t) { return t.observer_; }
    /// One observer told of every transform's changes besides its own observer (null: none), for a
    /// system that caches world poses of many transforms. Clear it before it goes.
    static void SetWorld(TransformObserver* observer) { Transform::worldObserver_ = observer; }
    static TransformObserver* World() { return Transform::worldObserver_; }
    /// A number the world observer keeps with a transform to find its own record of it; copies start
    /// without one. Means nothing to anyone else.
    static std::uint32_t Slot(const Transform& t) { return t.observerSlot_; }
    static void SetSlot(Transform& t, std::uint32_t slot) { t.observerSlot_ = slot; }
};

}  // namespace Engine::Detail
