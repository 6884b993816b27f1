#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Vector3.h"

namespace Engine {

class Collider;
namespace Detail {
class BulletWorld;
}

/// The engine module that owns the simulation (Bullet) and runs it in the frame's fixed steps. Reach it
/// through the `Physics` facade; rigid bodies and colliders enter it by themselves.
class PhysicsWorld final : public RuntimeModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, or null when no engine runs or none was created yet.
    static PhysicsWorld* Find();
    /// The running engine's world, created on first use; throws std::logic_error without an engine.
    static PhysicsWorld& Get();

    void FixedStep(float deltaTime) override;

    /// Steps taken since the world was created.
    std::uint64_t StepCount() const;
    /// Bodies and static or trigger colliders in the world.
    std::size_t ObjectCount() const;

private:
    friend class Collider;
    friend class Physics;
    friend class Rigidbody;
    Detail::BulletWorld& Bullet() { return *impl_; }

    std::unique_ptr<Detail::BulletWorld> impl_;
};

}  // namespace Engine
