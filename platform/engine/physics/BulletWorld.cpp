#include "platform/engine/physics/BulletWorld.h"

#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Engine::Detail {

namespace {

// Colliders this close count as touching (unit: world units); Bullet keeps contact points a little
// beyond the surfaces, and resting contacts hover around zero.
constexpr float ContactOffset = 0.01f;
// A kinematic body moved further than this in one step (12.5 units/s) was placed, not moved: it gets
// no velocity, so bodies next to it are not flung (unit: world units).
constexpr float TeleportDistance = 0.25f;
// Bullet's default margin; thin shapes get a smaller one so the margin never eats them.
constexpr float DefaultMargin = 0.04f;
// A simulated body sleeps once it and every body touching it have moved slower than this for
// SleepAfterSeconds, as bodies at rest do in any mature engine: a resting pile costs next to nothing
// until something touches or pushes it. Bullet's own defaults (0.8 units/s, 1 rad/s for 2 s) would
// freeze bodies that are still creeping off a pile; these only catch bodies that are truly at rest.
constexpr float SleepLinearSpeed = 0.05f;  // world units per second
constexpr float SleepAngularSpeed = 0.1f;  // radians per second
constexpr float SleepAfterSeconds = 0.4f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A kinematic body still for this many steps is parked in its layer's frozen group; moving it, or
// changing it in any way, brings it back first.
constexpr int ParkAfterSteps = 25;
constexpr std::size_t FrozenGroupSize = 32;

// Changes whenever the object's transform or one of its ancestors' changes. Walks objects rather than
// transforms: everything on the way is inline, and this runs for every follower every step.
std::uint32_t ChainVersion(const GameObject& o) {
    std::uint32_t v = 0;
    for (const GameObject* p = &o; p; p = p->Parent()) v = v * 31u + p->GetTransform().Version() + 1u;
    return v;
}

// The scale a collider's shape takes from its transform. Code may set a scale that is NaN or infinite;
// taken into a body's shape it spoils the broadphase for every other body, so such an axis keeps the
// shape's own size.
Vector3 ShapeScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    for (float* axis : {&s.x, &s.y, &s.z}) {
        if (!std::isfinite(*axis)) *axis = 1.0f;
    }
    return s;
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation().Normalized()), ToBt(t.Position()));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(Abs(s.size) * 0.5f));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::fabs(s.radius));
        case ColliderShape::Kind::Cylinder: {
            const float r = std::fabs(s.radius);
            return std::make_unique<btCylinderShape>(btVector3(r, std::fabs(s.height) * 0.5f, r));
        }
        case ColliderShape::Kind::Capsule: {
            const float r = std::fabs(s.radius);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, std::fabs(s.height) - 2.0f * r));
        }
        case ColliderShape::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& p : s.points) hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    throw std::logic_error("unknown collider shape");
}

// Scales a collider's shape; spheres stay round and take the largest component.
void ScaleShape(btCollisionShape& shape, const ColliderShape& s, const Vector3& scale) {
    Vector3 k = Abs(scale);
    if (s.kind == ColliderShape::Kind::Sphere) {
        const float m = std::max({k.x, k.y, k.z});
        k = {m, m, m};
    }
    shape.setLocalScaling(ToBt(k));
    float smallest = 0;
    if (s.kind == ColliderShape::Kind::Box) {
        const Vector3 half = Vector3::Scale(Abs(s.size), k) * 0.5f;
        smallest = std::min({half.x, half.y, half.z});
    } else if (s.kind == ColliderShape::Kind::Cylinder) {
        smallest = std::min(std::fabs(s.radius) * std::min(k.x, k.z), std::fabs(s.height) * 0.5f * k.y);
    } else {
        return;
    }
    shape.setMargin(std::clamp(smallest * 0.25f, 0.0005f, DefaultMargin));
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* ea = BulletWorld::EntryOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const auto* eb = BulletWorld::EntryOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return ea && eb && world->NeedsPair(*ea, *eb);
}

btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

namespace {
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}

// Bullet predicts every awake body's motion once more each step only to decide whether it moves fast
// enough for continuous collision; no body here asks for that (none sets a motion threshold), so the
// prediction is skipped. What the base class would leave behind is the same: no predictive contacts,
// every hit fraction 1.
class World final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
    }
};
}  // namespace

BulletWorld::BulletWorld() {
    // The library is built with its profiler on: every solver stage enters a named zone and reads the
    // clock, each step. Nothing here reads those timings, so the zones do nothing (the simulation is
    // the same to the bit).
    btSetCustomEnterProfileZoneFunc(&NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(&NoProfileZoneEnd);
    // The library keeps the time to sleep in one global; every world here uses the same.
    gDeactivationTime = SleepAfterSeconds;
    filter_.world = this;
    CreateCore();
    queryObject_.setCollisionShape(&querySphere_);
}

void BulletWorld::CreateCore() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes());
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ImpulseSolver>();
    world_ =
        std::make_unique<World>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    world_->setGravity(gravity_);
    // Sleeping and frozen objects keep their boxes; whatever code moves gets its box updated there.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

void BulletWorld::RenewIfEmpty() {
    if (shuttingDown_ || !bodies_.empty() || !colliders_.empty()) return;
    groups_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    CreateCore();
    // Nothing is left whose contacts a reused serial could be mistaken for.
    nextSerial_ = 1;
    previous_.clear();
    touching_.clear();
    events_.clear();
    listsDirty_ = true;
}

BulletWorld::~BulletWorld() {
    shuttingDown_ = true;
    Shutdown();
}

void BulletWorld::Shutdown() {
    while (!bodies_.empty()) RemoveBody(*bodies_.back()->rigidbody);
    while (!colliders_.empty()) RemoveCollider(*colliders_.back()->collider);
}

int BulletWorld::LayerOf(const Entry& entry) {
    return entry.group ? entry.group->layer : entry.object->Layer();
}

std::size_t BulletWorld::ObjectCount() const {
    std::size_t n = bodies_.size();
    for (const auto& c : colliders_) n += c->object ? 1 : 0;
    return n;
}

bool BulletWorld::NeedsPair(const Entry& a, const Entry& b) const {
    if (a.object && a.object == b.object) return false;
    if (IgnoresLayers(LayerOf(a), LayerOf(b))) return false;
    if (a.group || b.group) {
        // Parked bodies are kinematic: only loose bodies and triggers meet them.
        const Entry& other = a.group ? b : a;
        if (other.group) return false;
        if (other.collider) return other.collider->collider->IsTrigger();
        return other.body && !other.body->rigidbody->IsKinematic();
    }
    if (a.body && a.body->parts.empty()) return false;
    if (b.body && b.body->parts.empty()) return false;
    const bool triggerA = a.collider && a.collider->collider->IsTrigger();
    const bool triggerB = b.collider && b.collider->collider->IsTrigger();
    if (triggerA && triggerB) return false;
    if (triggerA || triggerB) {
        const bool bodyA = a.body || (a.collider && a.collider->body);
        const bool bodyB = b.body || (b.collider && b.collider->body);
        return bodyA || bodyB;
    }
    const bool dynamicA = a.body && !a.body->rigidbody->IsKinematic();
    const bool dynamicB = b.body && !b.body->rigidbody->IsKinematic();
    return dynamicA || dynamicB;
}

BodyRecord* BulletWorld::BodyOn(const GameObject& object) const {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* rb = dynamic_cast<Rigidbody*>(&object.ComponentAt(i)); rb && rb->record_)
            return rb->record_;
    }
    return nullptr;
}

// ---- Bodies ----

void BulletWorld::AddBody(Rigidbody& rigidbody) {
    listsDirty_ = true;
    GameObject& object = rigidbody.GetGameObject();
    if (BodyOn(object)) return;  // one body per object
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    rec.rigidbody = &rigidbody;
    rec.entry.object = &object;
    rec.entry.body = &rec;
    rec.placeholder = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, rec.placeholder.get());
    rec.body = std::make_unique<btRigidBody>(info);
    rec.body->setUserPointer(&rec.entry);
    bodies_.push_back(std::move(owned));
    rigidbody.record_ = &rec;

    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(&object.ComponentAt(i));
        if (!c || !c->record_) continue;
        ColliderRecord& cr = *c->record_;
        if (c->IsTrigger()) {
            cr.body = &rec;
            world_->refreshBroadphaseProxy(cr.object.get());
        } else {
            DestroyOwnObject(cr);
            cr.body = &rec;
            cr.part = true;
            rec.parts.push_back(&cr);
        }
    }
    RebuildBody(rec);
    rec.body->setLinearVelocity(ToBt(rigidbody.velocity_));
    rec.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody) {
    listsDirty_ = true;
    BodyRecord* recp = rigidbody.record_;
    if (!recp) return;
    BodyRecord& rec = *recp;
    if (rec.parkedIn) Unpark(rec);
    rigidbody.velocity_ = FromBt(rec.body->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBt(rec.body->getAngularVelocity());
    if (rec.body->isInWorld()) {
        WakeAround(*rec.body);
        world_->removeRigidBody(rec.body.get());
    }
    rigidbody.record_ = nullptr;
    GameObject& object = *rec.entry.object;
    Unobserve(object);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(&object.ComponentAt(i));
        ColliderRecord* cr = c ? c->record_ : nullptr;
        if (!cr || cr->body != &rec) continue;
        cr->body = nullptr;
        if (cr->part) {
            cr->part = false;
            CreateOwnObject(*cr);
        } else {
            world_->refreshBroadphaseProxy(cr->object.get());
        }
    }
    rec.parts.clear();
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == &rec; });
    bodies_.erase(it);
    RenewIfEmpty();
}

void BulletWorld::RebuildBody(BodyRecord& rec) {
    if (rec.parkedIn) Unpark(rec);
    btRigidBody& body = *rec.body;
    if (body.isInWorld()) {
        WakeAround(body);
        world_->removeRigidBody(&body);
    }
    const Transform& t = rec.rigidbody->GetTransform();
    rec.scale = ShapeScale(t);
    rec.compound.reset();

    btCollisionShape* shape = rec.placeholder.get();
    if (rec.parts.size() == 1 && rec.parts[0]->collider->Center() == Vector3::Zero()) {
        ColliderRecord& only = *rec.parts[0];
        ScaleShape(*only.shape, only.collider->Shape(), rec.scale);
        shape = only.shape.get();
    } else if (!rec.parts.empty()) {
        rec.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rec.parts.size()));
        for (ColliderRecord* part : rec.parts) {
            ScaleShape(*part->shape, part->collider->Shape(), rec.scale);
            btTransform local = btTransform::getIdentity();
            local.setOrigin(ToBt(Vector3::Scale(part->collider->Center(), rec.scale)));
            rec.compound->addChildShape(local, part->shape.get());
        }
        shape = rec.compound.get();
    }
    body.setCollisionShape(shape);
    if (!rec.parts.empty()) {
        body.setFriction(rec.parts[0]->collider->Friction());
        body.setRestitution(rec.parts[0]->collider->Bounciness());
    }
    const btTransform pose = PoseOf(t);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    rec.version = ChainVersion(t.GetGameObject());
    RefreshBody(rec);
}

void BulletWorld::RefreshBody(BodyRecord& rec) {
    btRigidBody& body = *rec.body;
    const Rigidbody& rb = *rec.rigidbody;
    if (rec.parkedIn) Unpark(rec);
    const bool wasInWorld = body.isInWorld();
    const bool wasKinematic = body.isKinematicObject();
    if (wasInWorld) world_->removeRigidBody(&body);
    listsDirty_ = true;

    if (rb.IsKinematic()) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        if (!wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
        body.setMassProps(rb.Mass(), inertia);
        if (wasKinematic && wasInWorld) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            ForgetContactsOf(rec);
        }
    }
    body.setDamping(std::clamp(rb.Drag(), 0.0f, 1.0f), std::clamp(rb.AngularDrag(), 0.0f, 1.0f));
    const RigidbodyConstraints c = rb.Constraints();
    body.setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    body.updateInertiaTensor();
    if (rb.UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world_->addRigidBody(&body);
    WakeAround(body);
    body.setGravity(rb.UseGravity() ? gravity_ : btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setSleepingThresholds(SleepLinearSpeed, SleepAngularSpeed);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
}

void BulletWorld::ForgetContactsOf(const BodyRecord& rec) {
    // A body released from code into the simulation starts its contacts afresh: what it was touching
    // while code held it is reported again after the next step, now as a contact of a simulated body.
    if (rec.parts.empty() || previous_.empty()) return;
    auto ofBody = [&rec](std::uint64_t key) {
        const auto a = static_cast<std::uint32_t>(key >> 32);
        const auto b = static_cast<std::uint32_t>(key & 0xffffffffu);
        for (const ColliderRecord* part : rec.parts) {
            if (part->serial == a || part->serial == b) return true;
        }
        return false;
    };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), ofBody), previous_.end());
}

void BulletWorld::PlaceBody(BodyRecord& rec, bool teleport) {
    const Transform& t = rec.rigidbody->GetTransform();
    rec.version = ChainVersion(t.GetGameObject());
    if (ShapeScale(t) != rec.scale) {
        const btVector3 v = rec.body->getLinearVelocity();
        const btVector3 w = rec.body->getAngularVelocity();
        const bool kinematic = rec.rigidbody->IsKinematic();
        RebuildBody(rec);
        if (!kinematic) {
            rec.body->setLinearVelocity(v);
            rec.body->setAngularVelocity(w);
        }
        return;
    }
    const btTransform pose = PoseOf(t);
    btRigidBody& body = *rec.body;
    if (!teleport && (pose.getOrigin() - body.getWorldTransform().getOrigin()).length() > TeleportDistance)
        teleport = true;
    // What sleeps on it would stay where it is, held by nothing, once the move parts their boxes.
    if (!(pose == body.getWorldTransform())) WakeAround(body);
    body.setWorldTransform(pose);
    if (teleport) body.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&body);
    body.activate(true);
}

// ---- Colliders ----

void BulletWorld::AddCollider(Collider& collider) {
    listsDirty_ = true;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.collider = &collider;
    rec.serial = nextSerial_++;
    rec.shape = MakeShape(collider.Shape());
    rec.entry.object = &collider.GetGameObject();
    rec.entry.collider = &rec;
    colliders_.push_back(std::move(owned));
    collider.record_ = &rec;

    BodyRecord* body = BodyOn(collider.GetGameObject());
    rec.body = body;
    if (body && !collider.IsTrigger()) {
        if (body->parkedIn) Unpark(*body);  // before its parts change
        rec.part = true;
        body->parts.push_back(&rec);
        const btVector3 v = body->body->getLinearVelocity();
        RebuildBody(*body);
        if (!body->rigidbody->IsKinematic()) body->body->setLinearVelocity(v);
    } else {
        CreateOwnObject(rec);
    }
}

void BulletWorld::RemoveCollider(Collider& collider) {
    listsDirty_ = true;
    ColliderRecord* recp = collider.record_;
    if (!recp) return;
    ColliderRecord& rec = *recp;
    collider.record_ = nullptr;
    Unobserve(*rec.entry.object);
    if (rec.part) {
        BodyRecord& body = *rec.body;
        if (body.parkedIn) Unpark(body);  // before its parts change
        body.parts.erase(std::find(body.parts.begin(), body.parts.end(), &rec));
        const btVector3 v = body.body->getLinearVelocity();
        RebuildBody(body);
        if (!body.rigidbody->IsKinematic()) body.body->setLinearVelocity(v);
    } else {
        DestroyOwnObject(rec);
    }
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& c) { return c.get() == &rec; });
    colliders_.erase(it);
    RenewIfEmpty();
}

void BulletWorld::CreateOwnObject(ColliderRecord& rec) {
    listsDirty_ = true;
    rec.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *rec.object;
    o.setCollisionShape(rec.shape.get());
    o.setUserPointer(&rec.entry);
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rec.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(rec.collider->Friction());
    o.setRestitution(rec.collider->Bounciness());
    rec.scale = Vector3(0, 0, 0);  // forces the first placement to scale the shape
    PlaceOwnObject(rec);
    world_->addCollisionObject(&o);
    WakeAround(o);
}

void BulletWorld::DestroyOwnObject(ColliderRecord& rec) {
    listsDirty_ = true;
    if (!rec.object) return;
    WakeAround(*rec.object);
    world_->removeCollisionObject(rec.object.get());
    rec.object.reset();
}

void BulletWorld::PlaceOwnObject(ColliderRecord& rec) {
    const Transform& t = rec.collider->GetTransform();
    rec.version = ChainVersion(t.GetGameObject());
    const Vector3 scale = ShapeScale(t);
    const bool rescaled = scale != rec.scale;
    if (rescaled) {
        rec.scale = scale;
        ScaleShape(*rec.shape, rec.collider->Shape(), scale);
    }
    const Quaternion rotation = t.Rotation().Normalized();
    const Vector3 origin = t.Position() + rotation * Vector3::Scale(rec.collider->Center(), scale);
    btCollisionObject& o = *rec.object;
    const btTransform pose(ToBt(rotation), ToBt(origin));
    // A trigger holds nothing up; anything else may have bodies asleep on it (see PlaceBody).
    if (!rec.collider->IsTrigger() && (rescaled || !(pose == o.getWorldTransform()))) WakeAround(o);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(o.getWorldTransform());
    if (o.getBroadphaseHandle()) world_->updateSingleAabb(&o);
    o.activate(true);
}

ColliderRecord* BulletWorld::ColliderOf(const Entry& entry, int index) {
    if (entry.collider) return entry.collider;
    if (entry.group) {
        const auto& parts = entry.group->parts;
        return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(index)]
                                                                    : nullptr;
    }
    if (!entry.body || entry.body->parts.empty()) return nullptr;
    const auto& parts = entry.body->parts;
    if (parts.size() == 1 || index < 0 || index >= static_cast<int>(parts.size())) return parts[0];
    return parts[static_cast<std::size_t>(index)];
}

// ---- Stepping ----

void BulletWorld::RebuildLists() {
    awake_.clear();
    polled_.clear();
    dynamic_.clear();
    // A simulated body's transform is written every step; its changes are looked for by polling.
    for (const auto& b : bodies_) {
        if (b->rigidbody->IsKinematic()) continue;
        dynamic_.push_back(b.get());
        Unobserve(*b->entry.object);
    }
    auto add = [this](const Follower& f) {
        Transform& t = f.object->GetTransform();
        if (f.object->Parent()) {
            if (TransformObservers::Of(t) == this) TransformObservers::Set(t, nullptr);
            f.Awake() = false;
            polled_.push_back(f);
            return;
        }
        TransformObservers::Set(t, this);
        // A parked body stays parked until its transform moves; everything else settles anew.
        if (f.body && f.body->parkedIn && ChainVersion(*f.object) == f.Version()) {
            f.Awake() = false;
            return;
        }
        if (!(f.body && f.body->parkedIn)) f.StillSteps() = 0;
        f.Awake() = true;
        awake_.push_back(f);
    };
    for (const auto& b : bodies_) {
        if (b->rigidbody->IsKinematic()) add({b->entry.object, b.get(), nullptr});
    }
    for (const auto& c : colliders_) {
        if (c->object) add({c->entry.object, nullptr, c.get()});
    }
    listsDirty_ = false;
    allAwake_ = nullptr;
}

void BulletWorld::Unobserve(GameObject& object) {
    Transform& t = object.GetTransform();
    if (TransformObservers::Of(t) == this) TransformObservers::Set(t, nullptr);
}

void BulletWorld::Wake(const Follower& f) {
    if (f.Awake()) return;
    f.Awake() = true;
    awake_.push_back(f);
}

void BulletWorld::TransformChanged(Transform& transform) {
    if (listsDirty_) return;  // the rebuild looks at every follower
    GameObject& object = transform.GetGameObject();
    if (object.Parent()) {
        // Moved under a parent: from now on it is checked every step.
        listsDirty_ = true;
        return;
    }
    if (&object == allAwake_) return;  // moved again, as an object carried by code is every frame
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
            if (rb->record_ && rb->IsKinematic()) Wake({&object, rb->record_, nullptr});
        } else if (auto* collider = dynamic_cast<Collider*>(&c)) {
            if (collider->record_ && collider->record_->object) Wake({&object, nullptr, collider->record_});
        }
    }
    allAwake_ = &object;
}

void BulletWorld::Park(BodyRecord& rec) {
    if (rec.parts.empty()) return;
    const int layer = rec.entry.object->Layer();
    // The newest group of the layer with room: bodies freeze in stack order, so groups stay compact.
    FrozenGroup* chosen = nullptr;
    for (auto it = groups_.rbegin(); it != groups_.rend() && !chosen; ++it) {
        FrozenGroup& g = **it;
        if (!g.parts.empty() && g.layer == layer && g.parts.size() < FrozenGroupSize) chosen = &g;
    }
    for (auto it = groups_.begin(); it != groups_.end() && !chosen; ++it) {
        if ((*it)->parts.empty()) chosen = it->get();
    }
    if (!chosen) {
        groups_.push_back(std::make_unique<FrozenGroup>());
        chosen = groups_.back().get();
        chosen->entry.group = chosen;
        chosen->object.setCollisionShape(&chosen->shape);
        chosen->object.setUserPointer(&chosen->entry);
        chosen->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    FrozenGroup& group = *chosen;
    if (group.parts.empty()) {
        group.layer = layer;
        // One surface for the whole group: that of the first body parked in it.
        group.object.setFriction(rec.body->getFriction());
        group.object.setRestitution(rec.body->getRestitution());
    }
    btRigidBody& body = *rec.body;
    world_->removeRigidBody(&body);
    const btTransform& pose = body.getWorldTransform();
    for (std::size_t i = 0; i < rec.parts.size(); ++i) {
        ColliderRecord& part = *rec.parts[i];
        const btTransform local =
            rec.compound ? rec.compound->getChildTransform(static_cast<int>(i)) : btTransform::getIdentity();
        part.frozenIndex = static_cast<int>(group.parts.size());
        group.shape.addChildShape(pose * local, part.shape.get());
        group.parts.push_back(&part);
    }
    if (group.object.getBroadphaseHandle()) {
        world_->updateSingleAabb(&group.object);
    } else {
        world_->addCollisionObject(&group.object);
    }
    group.object.setActivationState(ISLAND_SLEEPING);
    rec.parkedIn = &group;
}

void BulletWorld::Unpark(BodyRecord& rec) {
    FrozenGroup& group = *rec.parkedIn;
    rec.parkedIn = nullptr;
    for (ColliderRecord* part : rec.parts) {
        if (part->frozenIndex < 0) continue;
        // The compound moves its last child into the freed place; the part list follows it.
        const auto index = static_cast<std::size_t>(part->frozenIndex);
        group.shape.removeChildShapeByIndex(part->frozenIndex);
        group.parts[index] = group.parts.back();
        group.parts[index]->frozenIndex = static_cast<int>(index);
        group.parts.pop_back();
        part->frozenIndex = -1;
    }
    if (group.parts.empty()) {
        world_->removeCollisionObject(&group.object);
    } else {
        group.shape.recalculateLocalAabb();
        world_->updateSingleAabb(&group.object);
    }
    btRigidBody& body = *rec.body;
    world_->addRigidBody(&body);
    WakeAround(body);  // whatever rests on it may be about to lose it
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.forceActivationState(ACTIVE_TAG);
}

void BulletWorld::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    struct Waker final : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* other) override {
            auto* o = static_cast<btCollisionObject*>(other->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject() && o->getActivationState() == ISLAND_SLEEPING)
                o->activate(true);
            return true;
        }
    } waker;
    waker.self = &object;
    const btVector3 reach(ContactOffset, ContactOffset, ContactOffset);
    broadphase_->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, waker);
}

void BulletWorld::Visit(const Follower& f) {
    if (ChainVersion(*f.object) != f.Version()) {
        if (f.body) {
            if (f.body->parkedIn) Unpark(*f.body);
            PlaceBody(*f.body, false);
        } else {
            PlaceOwnObject(*f.collider);
        }
        f.StillSteps() = 0;
        return;
    }
    int& still = f.StillSteps();
    if (still >= ParkAfterSteps) return;
    ++still;
    if (still == 1) {
        // Still for a whole step: rest it, so it costs next to nothing until code moves it again.
        if (f.body) {
            btRigidBody& body = *f.body->body;
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            if (!f.body->parkedIn) body.setActivationState(ISLAND_SLEEPING);
        } else {
            f.collider->object->setActivationState(ISLAND_SLEEPING);
        }
    } else if (still == ParkAfterSteps && f.body && !f.body->parkedIn) {
        Park(*f.body);
    }
}

void BulletWorld::Sync() {
    if (listsDirty_) RebuildLists();
    for (BodyRecord* rec : dynamic_) {
        if (ChainVersion(*rec->entry.object) != rec->version) PlaceBody(*rec, true);
    }
    for (const Follower& f : polled_) Visit(f);
    // Followers that came to rest leave the pass, the others keep their order (bodies park in the order
    // they settle, which keeps each frozen group to one stretch of a pile).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < awake_.size(); ++i) {
        const Follower f = awake_[i];
        Visit(f);
        if (f.object->Parent()) listsDirty_ = true;  // moved under a parent since it was listed
        if (f.StillSteps() >= ParkAfterSteps) {
            f.Awake() = false;
            if (f.object == allAwake_) allAwake_ = nullptr;
        } else {
            awake_[kept++] = f;
        }
    }
    awake_.resize(kept);
}

void BulletWorld::Step(float deltaTime) {
    Sync();
    for (BodyRecord* rec : dynamic_) rec->velocityBeforeStep = rec->body->getLinearVelocity();
    world_->stepSimulation(deltaTime, 0, deltaTime);
    ++steps_;
    WriteBack();
    CollectContacts();
    Deliver();
}

void BulletWorld::WriteBack() {
    for (BodyRecord* recp : dynamic_) {
        BodyRecord& rec = *recp;
        if (!rec.body->isActive()) continue;
        Transform& t = rec.rigidbody->GetTransform();
        const btTransform& pose = rec.body->getWorldTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        rec.version = ChainVersion(t.GetGameObject());
    }
}

void BulletWorld::CollectContacts() {
    // Keys first, in manifold and point order; the full contact is built only for pairs that begin.
    touching_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Entry* e0 = EntryOf(m->getBody0());
        const Entry* e1 = EntryOf(m->getBody1());
        if (!e0 || !e1) continue;
        auto touch = [&](const ColliderRecord* c0, const ColliderRecord* c1, int point) {
            if (!c0 || !c1 || c0->entry.object == c1->entry.object) return;
            const std::uint32_t low = std::min(c0->serial, c1->serial);
            const std::uint32_t high = std::max(c0->serial, c1->serial);
            Touch t;
            t.key = (static_cast<std::uint64_t>(low) << 32) | high;
            t.order = static_cast<std::uint32_t>(touching_.size());
            t.manifold = i;
            t.point = point;
            touching_.push_back(t);
        };
        if (!HasManyColliders(*e0) && !HasManyColliders(*e1)) {
            // One pair whatever the point: its first touching point stands for it.
            for (int j = 0; j < points; ++j) {
                if (m->getContactPoint(j).getDistance() > ContactOffset) continue;
                touch(ColliderOf(*e0, 0), ColliderOf(*e1, 0), j);
                break;
            }
            continue;
        }
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > ContactOffset) continue;
            touch(ColliderOf(*e0, p.m_index0), ColliderOf(*e1, p.m_index1), j);
        }
    }
    // Each pair is represented by its first point in that order, so what a new contact reports does not
    // depend on the sort.
    std::sort(touching_.begin(), touching_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    touching_.erase(std::unique(touching_.begin(), touching_.end(),
                                [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                    touching_.end());

    events_.clear();
    auto prev = previous_.begin();
    for (const Touch& t : touching_) {
        while (prev != previous_.end() && *prev < t.key) ++prev;
        if (prev != previous_.end() && *prev == t.key) continue;
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(t.manifold);
        const btManifoldPoint& p = m->getContactPoint(t.point);
        ColliderRecord* c0 = ColliderOf(*EntryOf(m->getBody0()), p.m_index0);
        ColliderRecord* c1 = ColliderOf(*EntryOf(m->getBody1()), p.m_index1);
        Contact c;
        const bool swap = c1->serial < c0->serial;
        ColliderRecord* a = swap ? c1 : c0;
        ColliderRecord* b = swap ? c0 : c1;
        c.a = a->collider;
        c.b = b->collider;
        c.serialA = a->serial;
        c.serialB = b->serial;
        c.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 towards body 0.
        c.normalTowardsA = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
        c.trigger = a->collider->IsTrigger() || b->collider->IsTrigger();
        events_.push_back(c);
    }
    previous_.clear();
    for (const Touch& t : touching_) previous_.push_back(t.key);
}

void BulletWorld::Deliver() {
    // Collisions first, then triggers, each in pair order, so delivery does not depend on Bullet's order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool triggers = pass == 1;
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const Contact ev = events_[i];
            if (ev.trigger != triggers) continue;
            // A handler earlier in the delivery may have taken a collider out of the world.
            auto valid = [](const Collider* c, std::uint32_t serial) {
                return c->record_ && c->record_->serial == serial;
            };
            for (int side = 0; side < 2; ++side) {
                if (!valid(ev.a, ev.serialA) || !valid(ev.b, ev.serialB)) break;
                Collider* self = side == 0 ? ev.a : ev.b;
                Collider* other = side == 0 ? ev.b : ev.a;
                if (triggers) {
                    Detail::Lifecycle::SendTriggerEnter(self->GetGameObject(), *other);
                    continue;
                }
                auto velocityOf = [](const Collider* c) {
                    const ColliderRecord* r = c->record_;
                    if (!r->body) return btVector3(0, 0, 0);
                    return r->body->rigidbody->IsKinematic() ? r->body->body->getLinearVelocity()
                                                             : r->body->velocityBeforeStep;
                };
                Collision collision;
                collision.collider = other;
                collision.gameObject = &other->GetGameObject();
                collision.rigidbody = other->AttachedRigidbody();
                collision.point = FromBt(ev.point);
                collision.normal = FromBt(side == 0 ? ev.normalTowardsA : -ev.normalTowardsA);
                collision.relativeVelocity = FromBt(velocityOf(other) - velocityOf(self));
                Detail::Lifecycle::SendCollisionEnter(self->GetGameObject(), collision);
            }
        }
    }
}

// ---- Settings and queries ----

Vector3 BulletWorld::Gravity() const {
    return FromBt(gravity_);
}

void BulletWorld::SetGravity(const Vector3& gravity) {
    gravity_ = ToBt(gravity);
    world_->setGravity(gravity_);
    for (const auto& rec : bodies_) {
        if (rec->rigidbody->UseGravity()) rec->body->setGravity(gravity_);
        rec->body->activate(true);
    }
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layer numbers must be between 0 and 31");
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (ignore) {
        ignored_[a] |= bitB;
        ignored_[b] |= bitA;
    } else {
        ignored_[a] &= ~bitB;
        ignored_[b] &= ~bitA;
    }
    RefreshAllProxies();
}

void BulletWorld::RefreshAllProxies() {
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        world_->refreshBroadphaseProxy(objects[i]);
        objects[i]->activate(true);
    }
}

void BulletWorld::OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                                std::vector<Collider*>& out) {
    out.clear();
    if (!(radius > 0)) return;
    Sync();
    querySphere_.setUnscaledRadius(radius);
    queryObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
        std::uint32_t mask = 0;
        std::vector<ColliderRecord*>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!e) return false;
            if (e->body && e->body->parts.empty()) return false;
            return (mask >> (LayerOf(*e) & 31)) & 1u;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const bool first = w0->getCollisionObject() == query;
            const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
            if (const Entry* e = EntryOf(other)) {
                if (ColliderRecord* c = ColliderOf(*e, first ? index1 : index0)) found->push_back(c);
            }
            return 0;
        }
    } callback;
    callback.query = &queryObject_;
    callback.mask = layerMask;
    found_.clear();
    callback.found = &found_;
    world_->contactTest(&queryObject_, callback);

    std::sort(found_.begin(), found_.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    for (ColliderRecord* c : found_) out.push_back(c->collider);
}

}  // namespace Engine::Detail
