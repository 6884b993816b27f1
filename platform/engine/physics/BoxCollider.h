#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A box, axis-aligned in its object's local space.
class BoxCollider final : public Collider {
public:
    struct Settings {
        /// Full edge lengths (unit: world units, before scale).
        Vector3 size = Vector3::One();
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };

    BoxCollider() : BoxCollider(Settings{}) {}
    explicit BoxCollider(const Settings& settings);
    BoxCollider(const BoxCollider&) = default;

    /// Full edge lengths (unit: world units, before scale).
    Vector3 Size() const { return Shape().size; }
    void SetSize(const Vector3& size);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
