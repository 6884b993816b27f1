#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/ConvexHullCollider.h"
#include "platform/engine/physics/CylinderCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/HeadlessEngine.h"

using namespace Engine;

namespace {

// Records every physics notice its object receives.
class Recorder final : public Behaviour {
public:
    std::vector<std::string> collisions;
    std::vector<std::string> triggers;
    std::vector<Collision> details;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Recorder>(); }

protected:
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->Name());
        details.push_back(c);
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.GetGameObject().Name()); }
};

enum class Kind { Static, Kinematic, Dynamic };

SphereCollider::Settings Sphere(float radius) {
    SphereCollider::Settings s;
    s.radius = radius;
    return s;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine_({}, Options()) { engine_.Step(); }

    static TestSupport::HeadlessEngine::Options Options() {
        TestSupport::HeadlessEngine::Options o;
        o.frameTime = 0.02f;  // one physics step per frame
        return o;
    }

    // A box (size 1 unless given) at `position`; a body unless static.
    GameObject& Box(const std::string& name, Kind kind, const Vector3& position,
                    Vector3 size = Vector3::One(), bool trigger = false) {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetPosition(position);
        BoxCollider::Settings box;
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<BoxCollider>(box);
        if (kind != Kind::Static) {
            Rigidbody::Settings body;
            body.isKinematic = kind == Kind::Kinematic;
            o.AddComponent<Rigidbody>(body);
        }
        o.AddComponent<Recorder>();
        return o;
    }

    static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }
    static float Y(GameObject& o) { return o.GetTransform().Position().y; }

    TestSupport::HeadlessEngine engine_;
};

TEST_F(PhysicsTest, FallingBoxReportsContactBeginOnceOnBothSides) {
    GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    GameObject& box = Box("box", Kind::Dynamic, {0, 3, 0});

    engine_.Step(150);  // fall, land, settle

    EXPECT_EQ(Rec(box).collisions, std::vector<std::string>{"floor"});
    EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"box"});
    EXPECT_NEAR(Y(box), 1.0f, 0.05f);  // resting on top of the floor, transform written back

    const Collision& hit = Rec(box).details.at(0);
    EXPECT_EQ(hit.rigidbody, nullptr);        // the floor is static
    EXPECT_GT(hit.normal.y, 0.9f);            // from the floor towards the box
    EXPECT_GT(hit.relativeVelocity.y, 1.0f);  // the floor "rises" towards the falling box
    const Collision& seen = Rec(floor).details.at(0);
    EXPECT_EQ(seen.rigidbody, box.GetComponent<Rigidbody>());
    EXPECT_LT(seen.normal.y, -0.9f);
}

struct PairCase {
    const char* name;
    Kind first;
    Kind second;
    bool counts;
};

class PairKindsTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKindsTest, OverlappingPairCountsOnlyWithADynamicSide) {
    const PairCase& c = GetParam();
    Physics::SetGravity(Vector3::Zero());
    GameObject& a = Box("a", c.first, {0, 0, 0});
    GameObject& b = Box("b", c.second, {0.9f, 0, 0});

    engine_.Step(5);

    EXPECT_EQ(Rec(a).collisions.size(), c.counts ? 1u : 0u);
    EXPECT_EQ(Rec(b).collisions.size(), c.counts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PairKindsTest,
                         ::testing::Values(PairCase{"KinematicDynamic", Kind::Kinematic, Kind::Dynamic, true},
                                           PairCase{"StaticDynamic", Kind::Static, Kind::Dynamic, true},
                                           PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, true},
                                           PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic,
                                                    false},
                                           PairCase{"StaticKinematic", Kind::Static, Kind::Kinematic, false},
                                           PairCase{"StaticStatic", Kind::Static, Kind::Static, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerReportsEntryToBothAndDoesNotStopTheBody) {
    GameObject& zone = Box("zone", Kind::Static, {0, 0, 0}, {4, 0.5f, 4}, true);
    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<Recorder>();

    engine_.Step(60);

    EXPECT_EQ(Rec(zone).triggers, std::vector<std::string>{"ball"});
    EXPECT_EQ(Rec(ball).triggers, std::vector<std::string>{"zone"});
    EXPECT_TRUE(Rec(ball).collisions.empty());
    EXPECT_LT(Y(ball), -2.0f);  // passed straight through
}

TEST_F(PhysicsTest, TriggerIgnoresStaticCollidersButSeesKinematicBodies) {
    GameObject& zone = Box("zone", Kind::Static, {0, 0, 0}, {2, 2, 2}, true);
    Box("wall", Kind::Static, {0.5f, 0, 0});
    GameObject& carried = Box("carried", Kind::Kinematic, {5, 0, 0});

    engine_.Step(3);
    EXPECT_TRUE(Rec(zone).triggers.empty());

    carried.GetTransform().SetPosition({0.2f, 0, 0});  // code moves it in
    engine_.Step(3);
    EXPECT_EQ(Rec(zone).triggers, std::vector<std::string>{"carried"});
    EXPECT_EQ(Rec(carried).triggers, std::vector<std::string>{"zone"});
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughOthersStillCollide) {
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    floor.SetLayer(9);
    GameObject& ghost = Box("ghost", Kind::Dynamic, {-2, 2, 0});
    ghost.SetLayer(8);
    GameObject& solid = Box("solid", Kind::Dynamic, {2, 2, 0});
    solid.SetLayer(10);

    engine_.Step(100);

    EXPECT_LT(Y(ghost), -2.0f);
    EXPECT_TRUE(Rec(ghost).collisions.empty());
    EXPECT_NEAR(Y(solid), 1.0f, 0.05f);
    EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"solid"});

    // Takes hold of a pair that already touches.
    Physics::IgnoreLayerCollision(9, 10);
    engine_.Step(50);
    EXPECT_LT(Y(solid), 0.0f);
    EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), std::out_of_range);
    EXPECT_THROW(Physics::GetIgnoreLayerCollision(0, -1), std::out_of_range);
}

TEST_F(PhysicsTest, OverlapSphereFindsEachColliderOnceInEntryOrderWithinTheMask) {
    Physics::SetGravity(Vector3::Zero());
    GameObject& near = Box("near", Kind::Dynamic, {1.2f, 0, 0});
    GameObject& trigger = Box("trigger", Kind::Static, {0, 1.2f, 0}, Vector3::One(), true);
    GameObject& twoPart = GameObject::Create("twoPart");
    BoxCollider::Settings left;
    left.center = {-0.3f, 0, 0};
    BoxCollider::Settings right;
    right.center = {0.3f, 0, 0};
    auto& partA = twoPart.AddComponent<BoxCollider>(left);
    auto& partB = twoPart.AddComponent<BoxCollider>(right);
    twoPart.AddComponent<Rigidbody>();
    GameObject& far = Box("far", Kind::Static, {5, 0, 0});
    GameObject& ignored = Box("ignored", Kind::Static, {0, -1.2f, 0});
    ignored.SetLayer(2);
    GameObject& masked = Box("masked", Kind::Kinematic, {0, 0, 1.2f});
    masked.SetLayer(7);
    (void)far;

    const std::vector<Collider*> hits =
        Physics::OverlapSphere(Vector3::Zero(), 1.0f, ~(1u << 7) & Physics::DefaultRaycastLayers);
    const std::vector<Collider*> expected{near.GetComponent<Collider>(), trigger.GetComponent<Collider>(),
                                          &partA, &partB};
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(partA.AttachedRigidbody(), twoPart.GetComponent<Rigidbody>());
    EXPECT_EQ(trigger.GetComponent<Collider>()->AttachedRigidbody(), nullptr);

    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 1.0f, Physics::AllLayers).size(), 6u);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.0f).empty());
}

TEST_F(PhysicsTest, OverlapSphereSeesAKinematicBodyWhereCodeJustPutIt) {
    GameObject& carried = Box("carried", Kind::Kinematic, {10, 0, 0});
    engine_.Step();
    carried.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.5f).size(), 1u);
}

TEST_F(PhysicsTest, ExplosionForceFallsOffLinearlyToZeroAtTheRadius) {
    Physics::SetGravity(Vector3::Zero());
    struct Case {
        float distance;
        float expectedSpeed;  // force 100, radius 2, mass 1, one 0.02 s step: 2 * (1 - d / 2)
    };
    const Case cases[] = {{0.0f, 2.0f}, {0.5f, 1.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {3.0f, 0.0f}};
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject& o = GameObject::Create(std::string("b").append(std::to_string(i)));
        o.GetTransform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
        o.AddComponent<SphereCollider>(Sphere(0.1f));
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    engine_.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Vector3 at = bodies[i]->Position();
        bodies[i]->AddExplosionForce(100.0f, at - Vector3(0, cases[i].distance, 0), 2.0f);
    }
    engine_.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].distance);
        const Vector3 v = bodies[i]->Velocity();
        EXPECT_NEAR(v.y, cases[i].expectedSpeed, 0.01f);  // away from the centre, which lies below
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    }
    engine_.Step();  // a force for one step only
    EXPECT_NEAR(bodies[1]->Velocity().y, 1.5f, 0.01f);
}

TEST_F(PhysicsTest, ExplosionAndForcesLeaveKinematicBodiesAlone) {
    Physics::SetGravity(Vector3::Zero());
    GameObject& k = Box("k", Kind::Kinematic, {0, 0, 0});
    auto& body = *k.GetComponent<Rigidbody>();
    body.AddExplosionForce(1000.0f, {0, -0.5f, 0}, 2.0f);
    body.AddForce({0, 1000, 0}, ForceMode::Impulse);
    engine_.Step(5);
    EXPECT_EQ(k.GetTransform().Position(), Vector3::Zero());
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheSimulation) {
    GameObject& box = Box("box", Kind::Dynamic, {0, 10, 0});
    engine_.Step(10);
    const float before = Y(box);
    const auto steps = PhysicsWorld::Get().StepCount();
    Time::SetTimeScale(0.0f);
    engine_.Step(30);
    EXPECT_EQ(Y(box), before);
    EXPECT_EQ(PhysicsWorld::Get().StepCount(), steps);
    Time::SetTimeScale(1.0f);
    engine_.Step(5);
    EXPECT_LT(Y(box), before);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndCarriesALooseBody) {
    GameObject& lift = Box("lift", Kind::Kinematic, {0, 0, 0}, {4, 1, 4});
    GameObject& crate = Box("crate", Kind::Dynamic, {0, 1.5f, 0});
    engine_.Step(60);
    EXPECT_NEAR(Y(crate), 1.0f, 0.05f);

    for (int i = 1; i <= 50; ++i) {
        lift.GetTransform().SetPosition({0, 0.02f * i, 0});
        engine_.Step();
    }
    EXPECT_NEAR(lift.GetComponent<Rigidbody>()->Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(Y(crate), 2.0f, 0.1f);
    EXPECT_EQ(Rec(crate).collisions.size(), 1u);  // the lift's climb does not begin new contacts

    // A jump is a placement, not a very fast move: the crate is lifted clear, not launched.
    lift.GetTransform().SetPosition({0, 1.5f, 0});
    engine_.Step(60);
    EXPECT_NEAR(Y(crate), 2.5f, 0.1f);
}

// What a held body touches while code holds it begins again once it is released, so that a body which
// was touched while held still learns of the contact as a simulated body; holding a body again does not.
TEST_F(PhysicsTest, ReleasingAHeldBodyBeginsItsContactsAgain) {
    Box("floor", Kind::Static, {0, -0.5f, 0}, {10, 1, 10});
    GameObject& below = Box("below", Kind::Dynamic, {0, 0.5f, 0});
    GameObject& held = Box("held", Kind::Kinematic, {0, 1.49f, 0});  // resting on the loose box below
    engine_.Step(30);
    EXPECT_EQ(Rec(held).collisions, std::vector<std::string>{"below"});

    held.GetComponent<Rigidbody>()->SetIsKinematic(false);
    engine_.Step(30);
    EXPECT_EQ(Rec(held).collisions, (std::vector<std::string>{"below", "below"}));
    EXPECT_EQ(Rec(below).collisions, (std::vector<std::string>{"floor", "held", "held"}));

    held.GetComponent<Rigidbody>()->SetIsKinematic(true);
    engine_.Step(30);
    EXPECT_EQ(Rec(held).collisions.size(), 2u);
}

TEST_F(PhysicsTest, FrozenBodyHoldsStillUnderImpactAndMovesOnceThawed) {
    Box("floor", Kind::Static, {0, -0.5f, 0}, {10, 1, 10});
    GameObject& base = Box("base", Kind::Dynamic, {0, 0.5f, 0});
    engine_.Step(60);
    auto& body = *base.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    const Vector3 frozenAt = base.GetTransform().Position();

    GameObject& hammer = Box("hammer", Kind::Dynamic, {0.4f, 4, 0});
    hammer.GetComponent<Rigidbody>()->SetMass(50.0f);
    engine_.Step(60);
    EXPECT_EQ(base.GetTransform().Position(), frozenAt);
    EXPECT_GT(Y(hammer), 1.2f);  // came to rest on the frozen box, not through it
    EXPECT_EQ(Rec(base).collisions, (std::vector<std::string>{"floor", "hammer"}));

    body.SetIsKinematic(false);
    body.AddExplosionForce(2000.0f, frozenAt + Vector3(-1, -0.2f, 0), 3.0f);
    engine_.Step(30);
    EXPECT_GT(Vector3::Distance(base.GetTransform().Position(), frozenAt), 0.1f);
}

// A body at rest on a floor falls asleep within a second; whatever changes the world under it, or
// pushes it, wakes it, so that it is never left floating, buried or deaf to a push.
TEST_F(PhysicsTest, RestingBodySleepsAndWakesWhenTheWorldChangesUnderIt) {
    struct Case {
        const char* change;
        std::function<void(GameObject& floor, GameObject& rider)> apply;
        std::function<bool(float y)> moved;  // the rider's height afterwards, from 1.0 at rest
    };
    GameObject* dropped = nullptr;
    const Case cases[] = {
        {"its floor destroyed", [](GameObject& floor, GameObject&) { Destroy(floor); },
         [](float y) { return y < 0.0f; }},
        {"a collider added to the floor under it",
         [](GameObject& floor, GameObject&) {
             BoxCollider::Settings step;
             step.size = {2, 1, 2};
             step.center = {0, 0.2f, 0};
             floor.AddComponent<BoxCollider>(step);
         },
         [](float y) { return y > 1.1f; }},
        {"a box dropped on it",
         [&](GameObject&, GameObject&) {
             dropped = &Box("dropped", Kind::Dynamic, {0.3f, 3, 0});
         },
         [](float y) { return y < 1.0f - 1e-4f; }},
        {"a sideways force",
         [](GameObject&, GameObject& rider) {
             rider.GetComponent<Rigidbody>()->AddForce({0, 0, 500}, ForceMode::Force);
         },
         [](float) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
        GameObject& rider = Box("rider", Kind::Dynamic, {0, 1.05f, 0});
        const Ref<GameObject> floorLeft(floor);
        engine_.Step(50);
        Rigidbody& body = *rider.GetComponent<Rigidbody>();
        ASSERT_TRUE(body.IsSleeping());
        const Vector3 rest = rider.GetTransform().Position();
        EXPECT_NEAR(rest.y, 1.0f, 0.05f);

        c.apply(floor, rider);
        engine_.Step(30);
        EXPECT_TRUE(c.moved(Y(rider))) << "at " << Y(rider);
        EXPECT_GT(Vector3::Distance(rider.GetTransform().Position(), rest), 1e-4f) << "never woke";

        if (GameObject* f = floorLeft.Get()) Destroy(*f);
        Destroy(rider);
        if (dropped) Destroy(*dropped);
        dropped = nullptr;
        engine_.Step();
    }
}

// Code that moves what a sleeping body rests on, so far that their boxes part, must not leave the body
// hanging in the air: a static collider, a kinematic body (before it has been still long enough to be
// merged with others) and a simulated body under it.
TEST_F(PhysicsTest, SleepingBodyFallsWhenCodeMovesItsSupportAway) {
    struct Case {
        const char* support;
        Kind kind;
        Vector3 movedTo;
        int settleSteps;
    };
    const Case cases[] = {
        {"a static floor taken sideways", Kind::Static, {30, 0, 0}, 50},
        {"a static floor lowered a little", Kind::Static, {0, -0.2f, 0}, 50},
        {"a kinematic floor taken sideways", Kind::Kinematic, {30, 0, 0}, 22},
        {"a kinematic floor lowered a little", Kind::Kinematic, {0, -0.2f, 0}, 22},
        {"a loose box taken sideways", Kind::Dynamic, {30, 0, 0}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.support);
        GameObject& ground = Box("ground", Kind::Static, {0, -1, 0}, {4, 1, 4});
        GameObject& support = Box("support", c.kind, {0, 0, 0}, {10, 1, 10});
        if (c.kind == Kind::Dynamic) {
            ground.GetTransform().SetPosition({0, -1, 0});
            support.GetTransform().SetLocalScale({0.1f, 1, 0.1f});  // a 1-unit box on the ground
        } else {
            ground.GetTransform().SetPosition({0, -20, 0});  // out of the way
        }
        GameObject& rider = Box("rider", Kind::Dynamic, {0, 1, 0});
        engine_.Step(c.settleSteps);
        ASSERT_TRUE(rider.GetComponent<Rigidbody>()->IsSleeping());

        support.GetTransform().SetPosition(c.movedTo);
        engine_.Step(30);
        EXPECT_LT(Y(rider), 0.9f);

        Destroy(ground);
        Destroy(support);
        Destroy(rider);
        engine_.Step();
    }
}

// Kinematic bodies that stay still for a while are merged out of Bullet's per-body passes; to the rest
// of the world they must stay what they were.
TEST_F(PhysicsTest, LongStillKinematicBodiesStayTouchableQueryableAndChangeable) {
    GameObject& low = Box("low", Kind::Kinematic, {0, 0, 0});
    GameObject& high = Box("high", Kind::Kinematic, {0, 1, 0});
    GameObject& rider = Box("rider", Kind::Dynamic, {0, 2.2f, 0});
    engine_.Step(100);
    EXPECT_NEAR(Y(rider), 2.0f, 0.05f);
    EXPECT_EQ(Rec(rider).collisions, std::vector<std::string>{"high"});  // once, across the merge
    const std::vector<Collider*> column{low.GetComponent<Collider>(), high.GetComponent<Collider>()};
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.2f), column);

    // A second collider on the top piece, a wide plate a little higher, lifts the rider.
    BoxCollider::Settings wide;
    wide.size = {3, 0.2f, 3};
    wide.center = {0, 0.5f, 0};
    high.AddComponent<BoxCollider>(wide);
    engine_.Step(60);
    EXPECT_NEAR(Y(rider), 2.1f, 0.05f);
    EXPECT_GE(Rec(rider).collisions.size(), 2u);  // the plate is a new collider: a new contact

    // Code moves the merged piece: it comes back and carries the rider.
    for (int i = 1; i <= 15; ++i) {
        high.GetTransform().SetPosition({0, 1 + 0.02f * i, 0});
        engine_.Step();
    }
    engine_.Step(30);
    EXPECT_NEAR(Y(rider), 2.4f, 0.05f);

    engine_.Step(60);
    Destroy(high);
    engine_.Step(60);
    EXPECT_NEAR(Y(rider), 1.0f, 0.05f);                                    // fell onto the low piece
    EXPECT_EQ(Physics::OverlapSphere({1.2f, 1.8f, 0}, 0.05f).size(), 0u);  // where the plate was
    EXPECT_EQ(Rec(rider).collisions.back(), "low");

    Physics::IgnoreLayerCollision(0, 0);
    engine_.Step(60);
    EXPECT_LT(Y(rider), -1.0f);
}

// Long-still kinematic bodies drop out of the step's pass; whatever moves them must still be followed:
// their own transform, their parent's, that of a parent they were put under after coming to rest, or
// their own again after code had carried them for a while before setting them down.
TEST_F(PhysicsTest, LongStillKinematicBodiesFollowEveryWayTheyAreMoved) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& child = Box("child", Kind::Kinematic, {0, 0, 0});
    child.GetTransform().SetParent(&holder.GetTransform());
    GameObject& adopted = Box("adopted", Kind::Kinematic, {5, 0, 0});
    GameObject& own = Box("own", Kind::Kinematic, {-5, 0, 0});
    GameObject& carried = Box("carried", Kind::Kinematic, {10, 0, 0});
    engine_.Step(60);
    GameObject& mover = GameObject::Create("mover");
    adopted.GetTransform().SetParent(&mover.GetTransform());
    engine_.Step(60);
    for (int i = 1; i <= 5; ++i) {
        carried.GetTransform().SetPosition({10, 0.1f * static_cast<float>(i), 0});
        engine_.Step();
    }
    engine_.Step(60);

    carried.GetTransform().SetPosition({10, 3, 0});
    holder.GetTransform().SetPosition({0, 3, 0});
    mover.GetTransform().SetPosition({0, 3, 0});
    own.GetTransform().SetPosition({-5, 3, 0});
    engine_.Step();
    struct Case {
        GameObject* object;
        Vector3 at;
    };
    for (const Case& c : {Case{&child, {0, 3, 0}}, Case{&adopted, {5, 3, 0}}, Case{&own, {-5, 3, 0}},
                          Case{&carried, {10, 3, 0}}}) {
        EXPECT_NEAR(Vector3::Distance(c.object->GetComponent<Rigidbody>()->Position(), c.at), 0.0f, 1e-4f)
            << c.object->Name();
    }
    // And a loose box dropped on each lands on it where it now is.
    GameObject& probe = Box("probe", Kind::Dynamic, {5, 4.2f, 0});
    engine_.Step(60);
    EXPECT_NEAR(Y(probe), 4.0f, 0.05f);
    EXPECT_EQ(Rec(probe).collisions, std::vector<std::string>{"adopted"});
}

TEST_F(PhysicsTest, DestroyedBodiesLeaveTheWorldAndTheirHandlesAnswerGone) {
    GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    GameObject& box = Box("box", Kind::Dynamic, {0, 3, 0});
    Ref<Rigidbody> body(box.GetComponent<Rigidbody>());
    Ref<Collider> collider(box.GetComponent<Collider>());
    engine_.Step();
    EXPECT_EQ(PhysicsWorld::Get().ObjectCount(), 2u);

    Destroy(box);
    engine_.Step();
    EXPECT_TRUE(body.IsGone());
    EXPECT_TRUE(collider.IsGone());
    EXPECT_EQ(PhysicsWorld::Get().ObjectCount(), 1u);
    engine_.Step(100);
    EXPECT_TRUE(Rec(floor).collisions.empty());
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesTheWorldAndReturnsWhereItWas) {
    Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    GameObject& box = Box("box", Kind::Dynamic, {0, 3, 0});
    box.SetActive(false);
    engine_.Step(50);
    EXPECT_EQ(Y(box), 3.0f);
    EXPECT_FALSE(box.GetComponent<Collider>()->IsInWorld());
    box.SetActive(true);
    engine_.Step(100);
    EXPECT_NEAR(Y(box), 1.0f, 0.05f);
}

TEST_F(PhysicsTest, HandlerThatDisablesTheOtherSideStopsItsDelivery) {
    class Remover final : public Behaviour {
    protected:
        void OnCollisionEnter(const Collision& c) override { c.collider->SetEnabled(false); }
    };
    GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    GameObject& box = Box("box", Kind::Dynamic, {0, 2, 0});
    // The floor's collider enters the world first, so the floor hears of the pair first.
    floor.AddComponent<Remover>();
    engine_.Step(100);
    EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"box"});
    EXPECT_TRUE(Rec(box).collisions.empty());
    EXPECT_LT(Y(box), -1.0f);  // nothing holds it any more
}

TEST_F(PhysicsTest, InstantiatedCopyIsAnIndependentBody) {
    GameObject& floor = Box("floor", Kind::Static, {0, 0, 0}, {10, 1, 10});
    GameObject& original = Box("piece", Kind::Kinematic, {-2, 3, 0});
    GameObject& copy = Instantiate(original, Vector3(2, 3, 0), Quaternion::Identity());
    copy.GetComponent<Rigidbody>()->SetIsKinematic(false);
    engine_.Step(100);
    EXPECT_EQ(Y(original), 3.0f);
    EXPECT_NEAR(Y(copy), 1.0f, 0.05f);
    EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"piece(Clone)"});
}

TEST_F(PhysicsTest, EveryShapeRestsOnTheFloorAtItsHeight) {
    Box("floor", Kind::Static, {0, -0.5f, 0}, {40, 1, 40});
    GameObject& sphere = GameObject::Create("sphere");
    sphere.AddComponent<SphereCollider>(Sphere(0.5f));
    GameObject& cylinder = GameObject::Create("cylinder");
    CylinderCollider::Settings cyl;
    cyl.radius = 1.0f;
    cyl.height = 0.4f;
    cylinder.AddComponent<CylinderCollider>(cyl);
    GameObject& capsule = GameObject::Create("capsule");
    capsule.AddComponent<CapsuleCollider>();  // height 2 standing up
    GameObject& hull = GameObject::Create("hull");
    ConvexHullCollider::Settings h;
    h.points = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0.6f, 0}};
    hull.AddComponent<ConvexHullCollider>(h);
    GameObject& scaled = GameObject::Create("scaled");
    scaled.GetTransform().SetLocalScale({2, 0.5f, 2});
    scaled.AddComponent<BoxCollider>();
    GameObject* objects[] = {&sphere, &cylinder, &capsule, &hull, &scaled};
    const float expected[] = {0.5f, 0.2f, 1.0f, 0.0f, 0.25f};  // the origin's height at rest
    for (int i = 0; i < 5; ++i) {
        objects[i]->GetTransform().SetPosition({i * 5.0f - 10.0f, 1.5f, 0});
        Rigidbody::Settings s;
        s.constraints = RigidbodyConstraints::FreezeRotation;
        objects[i]->AddComponent<Rigidbody>(s);
    }
    engine_.Step(150);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(objects[i]->Name());
        EXPECT_NEAR(Y(*objects[i]), expected[i], 0.03f);
    }
}

// One body handed a number that is not finite would pass it through their contacts to every body it
// touches: such values are refused, and the world goes on as it was.
TEST_F(PhysicsTest, NonFiniteMotionIsRefusedAndLeavesTheWorldSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* input;
        std::function<void(Rigidbody&)> apply;
    };
    const Case cases[] = {
        {"velocity",
         [&](Rigidbody& b) {
             b.SetVelocity({nan, 0, 0});
         }},
        {"angular velocity",
         [&](Rigidbody& b) {
             b.SetAngularVelocity({0, inf, 0});
         }},
        {"force",
         [&](Rigidbody& b) {
             b.AddForce({inf, 0, 0});
         }},
        {"impulse",
         [&](Rigidbody& b) {
             b.AddForce({0, nan, 0}, ForceMode::Impulse);
         }},
        {"explosion strength", [&](Rigidbody& b) { b.AddExplosionForce(nan, b.Position(), 2.0f); }},
        {"explosion centre",
         [&](Rigidbody& b) {
             b.AddExplosionForce(10.0f, {nan, 0, 0}, 2.0f);
         }},
        {"drag", [&](Rigidbody& b) { b.SetDrag(nan); }},
        {"angular drag", [&](Rigidbody& b) { b.SetAngularDrag(nan); }},
        {"gravity",
         [&](Rigidbody&) {
             Physics::SetGravity({0, nan, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        GameObject& floor = Box("floor", Kind::Static, {0, -0.5f, 0}, {10, 1, 10});
        GameObject& low = Box("low", Kind::Dynamic, {0, 0.5f, 0});
        GameObject& high = Box("high", Kind::Dynamic, {0, 1.5f, 0});
        engine_.Step(5);

        EXPECT_THROW(c.apply(*low.GetComponent<Rigidbody>()), std::invalid_argument);
        engine_.Step(20);
        EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
        for (GameObject* o : {&low, &high}) {
            const Vector3 p = o->GetTransform().Position();
            const Vector3 v = o->GetComponent<Rigidbody>()->Velocity();
            EXPECT_TRUE(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) << o->Name();
        }
        EXPECT_NEAR(Y(high), 1.5f, 0.05f);

        Destroy(floor);
        Destroy(low);
        Destroy(high);
        engine_.Step();
    }
}

// A collider sized by a number that is not finite would put a box of NaN or infinite bounds into the
// broadphase's tree, where a few of them spoil the tree for everyone: other bodies stop finding what
// they touch and fall through the floor. Such settings are refused.
TEST_F(PhysicsTest, NonFiniteColliderSettingsAreRefusedAndLeaveTheWorldSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Box("floor", Kind::Static, {0, -0.5f, 0}, {40, 1, 40});
    struct Case {
        const char* setting;
        std::function<void(GameObject&)> add;
    };
    const Case cases[] = {
        {"sphere radius", [&](GameObject& o) { o.AddComponent<SphereCollider>(Sphere(nan)); }},
        {"sphere radius set later", [&](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(inf); }},
        {"capsule radius",
         [&](GameObject& o) {
             CapsuleCollider::Settings c;
             c.radius = inf;
             o.AddComponent<CapsuleCollider>(c);
         }},
        {"cylinder height", [&](GameObject& o) { o.AddComponent<CylinderCollider>().SetHeight(nan); }},
        {"box size",
         [&](GameObject& o) {
             BoxCollider::Settings b;
             b.size = {1, inf, 1};
             o.AddComponent<BoxCollider>(b);
         }},
        {"hull point",
         [&](GameObject& o) {
             ConvexHullCollider::Settings h;
             h.points = {{0, 0, 0}, {nan, 1, 0}, {1, 0, 1}};
             o.AddComponent<ConvexHullCollider>(h);
         }},
        {"centre",
         [&](GameObject& o) {
             o.AddComponent<BoxCollider>().SetCenter({0, nan, 0});
         }},
        {"friction", [&](GameObject& o) { o.AddComponent<BoxCollider>().SetFriction(nan); }},
        {"bounciness", [&](GameObject& o) { o.AddComponent<BoxCollider>().SetBounciness(inf); }},
    };
    float x = -16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        GameObject& o = GameObject::Create(c.setting);
        o.GetTransform().SetPosition({x += 3, 2, 0});
        o.AddComponent<Rigidbody>();
        EXPECT_THROW(c.add(o), std::invalid_argument);
    }
    GameObject& probe = Box("probe", Kind::Dynamic, {0, 2, 8});
    engine_.Step(60);
    EXPECT_NEAR(Y(probe), 0.5f, 0.05f);
}

// A transform's scale is code's to set, NaN or infinite included; the simulation must not take it into
// a body's shape, where it spoils the broadphase for every other body (a box elsewhere fell through the
// floor). Such an axis keeps the shape's own size.
TEST_F(PhysicsTest, NonFiniteScaleLeavesTheRestOfTheWorldSound) {
    Box("floor", Kind::Static, {0, -0.5f, 0}, {50, 1, 50});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<GameObject*> odd;
    for (int i = 0; i < 3; ++i) odd.push_back(&Box("odd", Kind::Dynamic, {i * 3.0f, 3, 10}));
    GameObject& probe = Box("probe", Kind::Dynamic, {0, 2, 0});
    engine_.Step(2);
    odd[0]->GetTransform().SetLocalScale({nan, 1, 1});
    odd[1]->GetTransform().SetLocalScale({1, inf, 1});
    odd[2]->GetTransform().SetLocalScale({2, 1, -inf});
    engine_.Step(100);

    EXPECT_NEAR(Y(probe), 0.5f, 0.05f);
    for (GameObject* o : odd) EXPECT_NEAR(Y(*o), 0.5f, 0.05f);
}

TEST_F(PhysicsTest, MisuseIsRefused) {
    GameObject& o = GameObject::Create("o");
    auto& body = o.AddComponent<Rigidbody>();
    EXPECT_THROW(body.SetMass(0.0f), std::invalid_argument);
    EXPECT_THROW(ConvexHullCollider(ConvexHullCollider::Settings{}), std::invalid_argument);
}

// A simulated body of mass 0 is, to Bullet, a static one: it would hang in the air, immune to forces;
// a negative or infinite mass, or a drag that is not a number, wrecks its motion. The settings a body
// starts with are held to the same rules as its setters.
TEST_F(PhysicsTest, RigidbodySettingsOutsideTheirRangeAreRefused) {
    struct Case {
        const char* setting;
        std::function<void(Rigidbody::Settings&)> spoil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"mass 0", [](Rigidbody::Settings& s) { s.mass = 0.0f; }},
        {"negative mass", [](Rigidbody::Settings& s) { s.mass = -1.0f; }},
        {"infinite mass", [](Rigidbody::Settings& s) { s.mass = std::numeric_limits<float>::infinity(); }},
        {"NaN drag", [&](Rigidbody::Settings& s) { s.drag = nan; }},
        {"NaN angular drag", [&](Rigidbody::Settings& s) { s.angularDrag = nan; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Rigidbody::Settings settings;
        c.spoil(settings);
        GameObject& o = GameObject::Create(c.setting);
        o.AddComponent<BoxCollider>();
        EXPECT_THROW(o.AddComponent<Rigidbody>(settings), std::invalid_argument);
        EXPECT_EQ(o.GetComponent<Rigidbody>(), nullptr);
    }
    GameObject& o = GameObject::Create("o");
    EXPECT_THROW(o.AddComponent<Rigidbody>().SetMass(std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
}

}  // namespace
