#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/TransformObserver.h"
#include "platform/engine/Vector3.h"

namespace Engine {

/// Position, rotation and scale of a GameObject, relative to its parent. Every object has exactly one,
/// created with it; it cannot be removed. World values are derived from the parent chain on demand.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    /// World position (unit: world units).
    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    /// World scale, ignoring skew from rotated parents.
    Vector3 LossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    /// Null for a root object.
    Transform* Parent() const;
    /// Moves the object under `parent` (null: to the roots of its scene), at the end of the parent's
    /// children. With `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    /// Position among the parent's children (or the scene's roots).
    std::size_t GetSiblingIndex() const;
    /// Moves the object to the end of its parent's children (or of its scene's roots), so that it is
    /// drawn above its siblings and walked after them.
    void SetAsLastSibling();
    Transform& Root();

    /// Bumped on every change of this transform's local values (not of its parents'); lets observers
    /// skip work for transforms that did not move.
    std::uint32_t Version() const { return version_; }

    /// Engine use: the one observer told of this transform's changes (null: none). The observer must
    /// clear itself before it goes; copies start unobserved.
    void SetObserver(TransformObserver* observer) { observer_ = observer; }
    TransformObserver* Observer() const { return observer_; }
    /// Engine use: one observer told of every transform's changes besides its own observer (null:
    /// none), for a system that caches world poses of many transforms. Clear it before it goes.
    static void SetWorldObserver(TransformObserver* observer) { worldObserver_ = observer; }
    static TransformObserver* WorldObserver() { return worldObserver_; }
    /// Engine use: a number the world observer keeps with this transform to find its own record of it;
    /// copies start without one. Means nothing to anyone else.
    std::uint32_t ObserverSlot() const { return observerSlot_; }
    void SetObserverSlot(std::uint32_t slot) { observerSlot_ = slot; }

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
    Transform(const Transform& other);
    Transform() = default;

private:
    void Changed() {
        ++version_;
        if (observer_) observer_->TransformChanged(*this);
        if (worldObserver_) worldObserver_->TransformChanged(*this);
    }

    static inline TransformObserver* worldObserver_ = nullptr;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    std::uint32_t version_ = 0;
    TransformObserver* observer_ = nullptr;
    std::uint32_t observerSlot_ = UINT32_MAX;
};

}  // namespace Engine
