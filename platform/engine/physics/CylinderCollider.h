#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A cylinder standing along its object's local y axis (flat ends, like a coin or a drum).
class CylinderCollider final : public Collider {
public:
    struct Settings {
        /// Unit: world units, before scale.
        float radius = 0.5f;
        /// Full height along local y (unit: world units, before scale).
        float height = 1.0f;
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };

    CylinderCollider() : CylinderCollider(Settings{}) {}
    explicit CylinderCollider(const Settings& settings);
    CylinderCollider(const CylinderCollider&) = default;

    float Radius() const { return Shape().radius; }
    void SetRadius(float radius);
    float Height() const { return Shape().height; }
    void SetHeight(float height);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
