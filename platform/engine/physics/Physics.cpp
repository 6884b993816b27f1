/*
 * Forwards static calls to the one Bullet world reached through PhysicsWorld::Get(), holding no
 * state itself. Since Get() creates the world on first use, even reading gravity can create it,
 * and without a running engine a call that reaches Get() throws.
 */
#include "platform/engine/physics/Physics.h"

#include <stdexcept>

#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace Engine {

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Bullet().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    // Checked before Get(), so a rejected vector neither creates the world nor changes its
    // gravity.
    if (!gravity.IsFinite()) throw std::invalid_argument("gravity must be finite");
    PhysicsWorld::Get().Bullet().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Get().Bullet().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Both ends are inclusive: 31 passes, 32 and -1 throw before the world is reached.
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layer numbers must be between 0 and 31");
    return PhysicsWorld::Get().Bullet().IgnoresLayers(a, b);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, layerMask, out);
    return out;
}

void Physics::OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                            std::vector<Collider*>& out) {
    PhysicsWorld::Get().Bullet().OverlapSphere(centre, radius, layerMask, out);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Bullet().Sync();
}

}  // namespace Engine
