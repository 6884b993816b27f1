#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A sphere; under a non-uniform scale it takes the largest scale component.
class SphereCollider final : public Collider {
public:
    struct Settings {
        /// Unit: world units, before scale.
        float radius = 0.5f;
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };

    SphereCollider() : SphereCollider(Settings{}) {}
    explicit SphereCollider(const Settings& settings);
    SphereCollider(const SphereCollider&) = default;

    /// Unit: world units, before scale.
    float Radius() const { return Shape().radius; }
    void SetRadius(float radius);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
