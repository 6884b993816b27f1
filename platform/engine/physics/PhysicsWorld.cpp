/*
 * Ties the Bullet simulation to the runtime's module system and forwards steps and counters to it.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/physics/BulletWorld.h"

namespace Engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Detail::BulletWorld>()) {}

// Defaulted here because deleting impl_ needs the complete BulletWorld, which the header only
// forward-declares.
PhysicsWorld::~PhysicsWorld() = default;

// Unlike Get(), never creates the world, which suits teardown code.
PhysicsWorld* PhysicsWorld::Find() {
    return Runtime::Exists() ? Runtime::Current().FindModule<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    return Runtime::Current().GetModule<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float deltaTime) {
    impl_->Step(deltaTime);
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->StepCount();
}

std::size_t PhysicsWorld::ObjectCount() const {
    return impl_->ObjectCount();
}

}  // namespace Engine
