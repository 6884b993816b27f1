#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Engine {

namespace Detail {
class TransformObserver;
struct TransformObservers;
}  // namespace Detail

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

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
    Transform(const Transform& other);
    Transform() = default;

private:
    friend struct Detail::TransformObservers;

    void Changed();

    static inline Detail::TransformObserver* worldObserver_ = nullptr;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    std::uint32_t version_ = 0;
    Detail::TransformObserver* observer_ = nullptr;
    std::uint32_t observerSlot_ = UINT32_MAX;
};

}  // namespace Engine
