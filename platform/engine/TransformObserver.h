#pragma once

namespace Engine {

class Transform;

/// Engine use: told of every change of the local values of the transforms it observes, so that a system
/// following many transforms visits only those that changed instead of polling all of them.
class TransformObserver {
public:
    /// Right after `transform`'s local position, rotation, scale or parent changed (main thread).
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

}  // namespace Engine
