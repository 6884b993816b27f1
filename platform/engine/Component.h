#pragma once

#include <memory>

// Included, not declared: a component that overrides RemapReferences uses it, and its base's header
// should be all it needs.
#include "platform/engine/CloneMap.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Engine {

class GameObject;
class Transform;
namespace Detail {
struct Lifecycle;
class ComponentFields;
}  // namespace Detail

/// Base of everything attached to a GameObject. The object owns its components, in the order they
/// were added; a component lives until its object is destroyed or it is destroyed itself.
///
/// Lifecycle (the engine calls these; see Behaviour for the per-frame hooks):
/// - `Awake` once, the first time the object is active in the hierarchy of a running scene: after a
///   scene has been built, inside `AddComponent` or `Instantiate` for an active object, or when an
///   inactive object is first activated. A disabled component is woken all the same.
/// - `OnEnable` right after `Awake`, and whenever the component becomes active and enabled again;
///   `OnDisable` whenever it stops being so, and before `OnDestroy`.
/// - `OnDestroy` once, when the object or component is removed at the end of the frame in which it was
///   destroyed, or when its scene unloads, only if it was ever woken.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to.
    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled_; }
    /// Enabling or disabling runs `OnEnable`/`OnDisable` at once when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Components on the same object; valid for the current frame (keep a Ref to hold on longer).
    template <class T>
    T* GetComponent() const;

    /// The copy `Instantiate` attaches to the copied object, of this very class. Components that can be
    /// copied override this (usually `return CloneAs(*this);`); `Instantiate` refuses with
    /// std::logic_error naming the class when the class has no `Clone` of its own (the default, or a
    /// base's, which would copy only the base's part).
    virtual std::unique_ptr<Component> Clone() const;
    /// Called on each copy after the whole tree has been copied, to point references that lie inside the
    /// copied tree at their copies. The engine has already done so for the component's member Refs and
    /// inspector events (also those inside member structs and arrays); a class overrides this only for
    /// references it keeps elsewhere, such as in a container.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component() = default;
    /// A copy is unattached, not yet woken, and keeps only the enabled flag.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    template <class T>
    static std::unique_ptr<Component> CloneAs(const T& self) {
        return std::make_unique<T>(self);
    }

private:
    friend class GameObject;
    friend struct Detail::Lifecycle;

    GameObject* gameObject_ = nullptr;
    // Where this class keeps its Refs and inspector events; shared by the original and its copies.
    std::shared_ptr<const Detail::ComponentFields> fields_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not followed
    bool destroyed_ = false;        // OnDestroy ran
    bool destroyPending_ = false;

protected:
    bool isBehaviour_ = false;  // set by Behaviour; spares the frame loop a dynamic_cast
};

}  // namespace Engine
