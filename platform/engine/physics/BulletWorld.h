#pragma once

// Private to engine_physics: the Bullet side of the physics world. Only this module's .cpp files may
// include it; public headers forward-declare.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"
#include "platform/engine/detail/TransformObserver.h"
#include "platform/engine/physics/ImpulseSolver.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Engine::Detail {

struct BodyRecord;
struct ColliderRecord;
struct FrozenGroup;

/// What the user pointer of each Bullet collision object leads to: a body, a collider that has a
/// collision object of its own (static colliders and triggers), or a group of parked bodies.
struct Entry {
    GameObject* object = nullptr;
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
    FrozenGroup* group = nullptr;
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
    /// While it has its own object: steps it has stood still, and whether the step pass visits it.
    int stillSteps = 0;
    bool awake = false;
    /// Child index in the frozen group while its body is parked; -1 otherwise.
    int frozenIndex = -1;
};

/// Up to a few dozen kinematic bodies of one layer that have been still for a while, merged into one
/// static compound: a frozen stack of any height is a handful of objects to Bullet's per-object passes,
/// and each compound's own tree finds the pieces a loose body touches. (One compound for everything
/// would not do: Bullet walks every child of a compound for each body whose box overlaps it.)
struct FrozenGroup {
    int layer = 0;
    btCompoundShape shape{true};
    btCollisionObject object;
    Entry entry;
    /// The colliders of the parked bodies; compound child i is parts[i].
    std::vector<ColliderRecord*> parts;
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
    /// While kinematic: steps it has stood still, and whether the step pass visits it.
    int stillSteps = 0;
    bool awake = false;
    btVector3 velocityBeforeStep{0, 0, 0};
    /// Set while the body, long still and kinematic, is out of the world and its shape in this group.
    FrozenGroup* parkedIn = nullptr;
};

class BulletWorld;

/// Decides which pairs the broadphase keeps: the layer matrix and the body-kind rules.
struct PairFilter final : btOverlapFilterCallback {
    const BulletWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class BulletWorld final : public TransformObserver {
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

    void OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                       std::vector<Collider*>& out);

    void Shutdown();
    std::uint64_t StepCount() const { return steps_; }
    std::size_t ObjectCount() const;

    /// The collider of `entry` that a contact point's shape index names.
    static ColliderRecord* ColliderOf(const Entry& entry, int index);
    /// Whether which collider of `entry` a contact point names depends on the point's shape index.
    static bool HasManyColliders(const Entry& entry) {
        return entry.group || (!entry.collider && entry.body && entry.body->parts.size() > 1);
    }
    static const Entry* EntryOf(const btCollisionObject* object) {
        return static_cast<const Entry*>(object->getUserPointer());
    }
    static int LayerOf(const Entry& entry);

private:
    // An object that follows its transform: a kinematic body, or a collider with its own collision object.
    struct Follower {
        GameObject* object = nullptr;
        BodyRecord* body = nullptr;          // a kinematic body, or
        ColliderRecord* collider = nullptr;  // a collider with its own collision object
        std::uint32_t& Version() const { return body ? body->version : collider->version; }
        int& StillSteps() const { return body ? body->stillSteps : collider->stillSteps; }
        bool& Awake() const { return body ? body->awake : collider->awake; }
    };

    /// A touching point of this step: the pair's key and where in the dispatcher's manifolds it is.
    struct Touch {
        std::uint64_t key = 0;
        std::uint32_t order = 0;
        int manifold = 0;
        int point = 0;
    };

    struct Contact {
        Collider* a = nullptr;  // the collider with the lower serial
        Collider* b = nullptr;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        btVector3 point;
        btVector3 normalTowardsA;
        bool trigger = false;
    };

    void RebuildBody(BodyRecord& record);
    /// Wakes the sleeping simulated bodies whose boxes overlap that of `object` (which must be in the
    /// world): called where the world changes under them without anything moving into them, as when
    /// a collider is added or removed or a body is rebuilt or taken out, so nothing is left floating
    /// or buried.
    void WakeAround(const btCollisionObject& object);
    /// Drops the body's pairs from the last step's contacts, so that those still touching begin again.
    void ForgetContactsOf(const BodyRecord& record);
    void PlaceBody(BodyRecord& record, bool teleport);
    void CreateOwnObject(ColliderRecord& record);
    void DestroyOwnObject(ColliderRecord& record);
    void PlaceOwnObject(ColliderRecord& record);
    void WriteBack();
    void CollectContacts();
    void Deliver();
    void RefreshAllProxies();
    void RebuildLists();
    /// Bullet's default pools (4096 contact manifolds and collision algorithms, about 4 MB, every entry
    /// touched when they are made) are sized for far bigger scenes than ours; past its pool Bullet
    /// allocates from the heap as it goes.
    static btDefaultCollisionConstructionInfo PoolSizes();
    void Visit(const Follower& follower);
    void Wake(const Follower& follower);
    void TransformChanged(Transform& transform) override;
    void Unobserve(GameObject& object);
    void Park(BodyRecord& record);
    void Unpark(BodyRecord& record);
    BodyRecord* BodyOn(const GameObject& object) const;

    /// Makes Bullet's side afresh: the pools, the broadphase, the solver and the world.
    void CreateCore();
    /// Once the last object has left (a scene unloaded), starts Bullet's side afresh: its broadphase,
    /// pair cache and pools keep an order from what was in them before, and a game must simulate the
    /// same whatever was played before it in the process (a replay in another run).
    void RenewIfEmpty();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<ImpulseSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    bool shuttingDown_ = false;
    PairFilter filter_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    // What `Sync` walks each step. Followers on root objects are visited only while they are awake: moved
    // since they came to rest (their transforms report changes) or not at rest yet. A follower under a
    // parent can move with it unannounced, so those are checked every step.
    std::vector<Follower> awake_;
    std::vector<Follower> polled_;
    std::vector<BodyRecord*> dynamic_;
    /// A root object whose followers are all in the step pass: moving it again changes nothing until one
    /// of them leaves the pass or the lists are rebuilt.
    const GameObject* allAwake_ = nullptr;
    bool listsDirty_ = true;
    std::array<std::uint32_t, 32> ignored_{};
    btVector3 gravity_{0, -9.81f, 0};
    std::uint32_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;

    // Reused every step, so stepping does not allocate once the buffers have grown.
    std::vector<Touch> touching_;
    std::vector<std::uint64_t> previous_;
    std::vector<Contact> events_;
    std::vector<ColliderRecord*> found_;

    // Destroyed before the world (declared after it); empty and out of the world by then.
    std::vector<std::unique_ptr<FrozenGroup>> groups_;

    btSphereShape querySphere_{1.0f};
    btCollisionObject queryObject_;
};

}  // namespace Engine::Detail
