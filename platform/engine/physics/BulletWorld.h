#pragma once

// Private to engine_physics: the Bullet side of the physics world. Only this module's .cpp files may
// include it; public headers forward-declare.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Engine::Detail {

struct BodyRecord;
struct ColliderRecord;

/// What the user pointer of each Bullet collision object leads to: a body, or a collider that has a
/// collision object of its own (static colliders and triggers).
struct Entry {
    GameObject* object = nullptr;
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    /// Never reused, so contact pairs of a collider that left the world cannot be mistaken for new ones.
    std::uint32_t serial = 0;
    /// The body it moves with: as a part of its shape, or (a trigger) riding along.
    BodyRecord* body = nullptr;
    bool part = false;
    std::unique_ptr<btCollisionShape> shape;
    Vector3 scale = Vector3::One();
    // Own collision object (static colliders and triggers).
    std::unique_ptr<btCollisionObject> object;
    Entry entry;
    std::uint32_t version = 0;
    bool still = false;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    /// Non-trigger colliders in the order they joined: compound child i is parts[i].
    std::vector<ColliderRecord*> parts;
    Entry entry;
    Vector3 scale = Vector3::One();
    std::uint32_t version = 0;
    btVector3 velocityBeforeStep{0, 0, 0};
    bool still = false;
};

class BulletWorld;

/// Decides which pairs the broadphase keeps: the layer matrix and the body-kind rules.
struct PairFilter final : btOverlapFilterCallback {
    const BulletWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void Step(float deltaTime);
    /// Kinematic bodies, static colliders and triggers follow their transforms; dynamic bodies whose
    /// transform code changed are teleported.
    void Sync();

    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    /// Re-applies the body's settings (kinematic flag, mass, gravity, drag, constraints).
    void RefreshBody(BodyRecord& record);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IgnoresLayers(int a, int b) const { return (ignored_[a] >> b) & 1u; }
    bool NeedsPair(const Entry& a, const Entry& b) const;

    void OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask, std::vector<Collider*>& out);

    void Shutdown();
    std::uint64_t StepCount() const { return steps_; }
    std::size_t ObjectCount() const { return static_cast<std::size_t>(world_->getNumCollisionObjects()); }

    /// The collider of `entry` that a contact point's shape index names.
    static ColliderRecord* ColliderOf(const Entry& entry, int index);
    static const Entry* EntryOf(const btCollisionObject* object) {
        return static_cast<const Entry*>(object->getUserPointer());
    }

private:
    struct Contact {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the collider with the lower serial
        Collider* b = nullptr;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        btVector3 point;
        btVector3 normalTowardsA;
        bool trigger = false;
    };

    void RebuildBody(BodyRecord& record);
    void PlaceBody(BodyRecord& record, bool teleport);
    void CreateOwnObject(ColliderRecord& record);
    void DestroyOwnObject(ColliderRecord& record);
    void PlaceOwnObject(ColliderRecord& record);
    void WriteBack();
    void CollectContacts();
    void Deliver();
    void RefreshAllProxies();
    BodyRecord* BodyOn(const GameObject& object) const;

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::array<std::uint32_t, 32> ignored_{};
    btVector3 gravity_{0, -9.81f, 0};
    std::uint32_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;

    // Reused every step, so stepping does not allocate once the buffers have grown.
    std::vector<Contact> current_;
    std::vector<std::uint64_t> previous_;
    std::vector<Contact> events_;
    std::vector<ColliderRecord*> found_;

    btSphereShape querySphere_{1.0f};
    btCollisionObject queryObject_;
};

}  // namespace Engine::Detail
