#include <gtest/gtest.h>

#include "game/stack/TransformMover.h"
#include "tests/game/GameplayTestScene.h"

namespace {

using Engine::Vector3;

/// A mover on the controller's object with markers 4 units apart at height 1, and one object to carry.
struct MoverScene {
    Engine::Ref<TransformMover> mover;
    Engine::Ref<Engine::Transform> start, end, carried;
    int completed = 0;
    int halfway = 0;
    GameplayTest::Scene scene;

    explicit MoverScene(Vector3 startAt = {-2, 1, 0}, Vector3 endAt = {2, 1, 0}, float speed = 1.0f)
        : scene([=, this](Engine::GameObject& gameplay) {
              auto& s = Engine::GameObject::Create("MarkerStart");
              s.GetTransform().SetPosition(startAt);
              auto& e = Engine::GameObject::Create("MarkerEnd");
              e.GetTransform().SetPosition(endAt);
              start = Engine::Ref<Engine::Transform>(s.GetTransform());
              end = Engine::Ref<Engine::Transform>(e.GetTransform());
              carried = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("Carried").GetTransform());
              auto& m = Engine::GameObject::Create("Mover", gameplay.GetTransform())
                            .AddComponent<TransformMover>(TransformMover::Settings{speed, start, end, 0.5f});
              mover = Engine::Ref<TransformMover>(m);
              m.movementCompleteAction.Add([this] { ++completed; });
              m.hitHalfwayPointAction.Add([this] { ++halfway; });
          }) {
        scene.Step();  // wake and first frame: the pre-start lifts the markers by the addition
    }
    Vector3 Position() const { return carried->Position(); }
};

}  // namespace

TEST(TransformMoverTest, TravelsTheWholePathInDistanceOverSpeedAndCompletesOnce) {
    MoverScene m;  // 60 frames a second, 1 unit a second, 4 units
    EXPECT_EQ(m.start->Position(), (Vector3{-2, 1.5f, 0}));
    m.mover->StartMovement(*m.carried);
    EXPECT_EQ(m.Position(), m.start->Position());
    m.scene.Step(239);
    EXPECT_EQ(m.completed, 0);
    EXPECT_TRUE(m.mover->MovementActive());
    m.scene.Step(2);  // float steps may leave the last bit for one more frame
    EXPECT_EQ(m.completed, 1);
    EXPECT_EQ(m.halfway, 1);
    EXPECT_EQ(m.Position(), m.end->Position());
    EXPECT_FALSE(m.mover->MovementActive());
    m.scene.Step(30);
    EXPECT_EQ(m.completed, 1);
}

TEST(TransformMoverTest, HalfwayModeHoldsJustPastTheMiddleUntilSwitchedOff) {
    MoverScene m;
    m.mover->EnableHalfWayMode(true);
    m.mover->StartMovement(*m.carried);
    m.scene.Step(180);
    EXPECT_EQ(m.halfway, 1);
    // Found at or past the middle, it still took that frame's step, and then stopped.
    const float held = m.Position().x;
    EXPECT_GE(held, 0.0f);
    EXPECT_LT(held, 2.0f / 60.0f + 1e-4f);
    m.scene.Step(60);
    EXPECT_EQ(m.Position().x, held);
    m.mover->EnableHalfWayMode(false);
    m.scene.Step(1);
    EXPECT_EQ(m.halfway, 2);  // the cleared mark is found again at once
    m.scene.Step(150);
    EXPECT_EQ(m.completed, 1);
    EXPECT_EQ(m.halfway, 2);
}

TEST(TransformMoverTest, PausedOrEndedMovementStaysPutAndReportsNothing) {
    MoverScene m;
    m.mover->StartMovement(*m.carried);
    m.mover->SetPaused(true);
    m.scene.Step(300);
    EXPECT_EQ(m.Position(), m.start->Position());
    EXPECT_EQ(m.halfway + m.completed, 0);
    m.mover->SetPaused(false);
    m.scene.Step(60);
    const Vector3 at = m.Position();
    EXPECT_GT(at.x, -1.1f);
    m.mover->EndMovement();
    m.scene.Step(300);
    EXPECT_EQ(m.Position(), at);
    EXPECT_EQ(m.completed, 0);
}

TEST(TransformMoverTest, SpawnHeightRidesOnTheBaseHeightsPlusTheAddition) {
    MoverScene m;
    m.mover->SetSpawnHeight(3.0f);
    EXPECT_FLOAT_EQ(m.start->Position().y, 1.0f + 3.0f + 0.5f);
    EXPECT_FLOAT_EQ(m.end->Position().y, 1.0f + 3.0f + 0.5f);
    EXPECT_EQ(m.start->Position().x, -2.0f);
    m.mover->SetSpawnHeight(0.0f);
    EXPECT_FLOAT_EQ(m.start->Position().y, 1.5f);  // not back to 1.0
    EXPECT_FLOAT_EQ(m.end->Position().y, 1.5f);

    // Raised during a path, the object climbs diagonally towards the new end.
    m.mover->StartMovement(*m.carried);
    m.scene.Step(60);
    const float y0 = m.Position().y;
    m.mover->SetSpawnHeight(2.0f);
    m.scene.Step(60);
    EXPECT_GT(m.Position().y, y0);
    EXPECT_LT(m.Position().y, 3.5f);
}

TEST(TransformMoverTest, MarkersInOnePlaceCompleteAtOnceWithoutAHalfwayReport) {
    MoverScene m({1, 1, 0}, {1, 1, 0});
    m.mover->StartMovement(*m.carried);
    m.scene.Step(1);
    EXPECT_EQ(m.completed, 1);
    EXPECT_EQ(m.halfway, 0);
}
