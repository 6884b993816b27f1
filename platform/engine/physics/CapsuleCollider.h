#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A capsule along its object's local y axis: a cylinder with half-sphere caps.
class CapsuleCollider final : public Collider {
public:
    struct Settings {
        /// Unit: world units, before scale.
        float radius = 0.5f;
        /// Full height, caps included (unit: world units, before scale); at least twice the radius.
        float height = 2.0f;
        Vector3 center;
        bool isTrigger = false;
        float friction = 0.6f;
        float bounciness = 0.0f;
    };

    CapsuleCollider() : CapsuleCollider(Settings{}) {}
    explicit CapsuleCollider(const Settings& settings);
    CapsuleCollider(const CapsuleCollider&) = default;

    float Radius() const { return Shape().radius; }
    void SetRadius(float radius);
    float Height() const { return Shape().height; }
    void SetHeight(float height);

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
