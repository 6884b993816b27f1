/*
 * Checks the three components that look after the stack: one freezes the lower pieces, one blows
 * the stack up at the end of a game, and one ends the game when a piece near the top falls.
 * StackScene gives them a shared list that grows through Append, which plays the spawner's part.
 * Whether a game is running decides what they do, so the order of Append, StartGame, EndGame and
 * Restart matters in the tests. The pieces stand apart instead of on each other, which keeps one
 * piece's movement from disturbing the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/stack/FallDetectionController.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/StackStabilizer.h"
#include "game/stack/StackToppler.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/game/GameplayTestScene.h"

namespace {

using Engine::Vector3;

/// Ingredients apart in a row, each just above a floor of its own one unit higher than the last (so each
/// lands at its own height), and the three stack components.
struct StackScene {
    std::vector<Engine::Ref<IngredientPhysical>> made;
    std::shared_ptr<IngredientList> list = std::make_shared<IngredientList>();
    Engine::Ref<StackStabilizer> stabilizer;
    Engine::Ref<StackToppler> toppler;
    Engine::Ref<FallDetectionController> fall;
    Engine::Ref<Engine::Transform> detector;
    // Last on purpose: building it runs the callback that fills the members above.
    GameplayTest::Scene scene;

    explicit StackScene(int count)
        : scene([this, count](Engine::GameObject& gameplay) {
              for (int i = 0; i < count; ++i) {
                  auto& o = Engine::GameObject::Create("Ingredient" + std::to_string(i));
                  o.GetTransform().SetPosition({float(i) * 3.0f, float(i), 0});
                  auto& rb = o.AddComponent<Engine::Rigidbody>();
                  o.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({0.5f, 0.5f, 0.5f}));
                  auto& floor = Engine::GameObject::Create("Floor" + std::to_string(i));
                  floor.GetTransform().SetPosition({float(i) * 3.0f, float(i) - 0.5f, 0});
                  floor.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({1.0f, 0.2f, 1.0f}));
                  made.emplace_back(o.AddComponent<IngredientPhysical>(GameplayTest::IngredientOn(rb)));
              }
              auto& d = Engine::GameObject::Create("Detector");
              // Away from zero on each axis, so that a later move to x = 0 and z = 0 can be told
              // from staying put.
              d.GetTransform().SetPosition({5, -1, 2});
              detector = Engine::Ref<Engine::Transform>(d.GetTransform());
              auto& t = gameplay.GetTransform();
              stabilizer = Engine::Ref<StackStabilizer>(
                  Engine::GameObject::Create("Stabilizer", t).AddComponent<StackStabilizer>());
              toppler = Engine::Ref<StackToppler>(
                  Engine::GameObject::Create("Toppler", t)
                      .AddComponent<StackToppler>(StackToppler::Settings{200.0f, 10}));
              fall = Engine::Ref<FallDetectionController>(
                  Engine::GameObject::Create("Fall", t).AddComponent<FallDetectionController>(
                      FallDetectionController::Settings{detector, 5, 7}));
          }) {
        scene.Step();
    }

    /// Appends the next made ingredient and hands the list to the three, as the spawner does.
    void Append() {
        // The list's size is the index of the next piece, so this may be called at most as often
        // as there are made pieces, unless a test takes one off the list first.
        list->push_back(made[list->size()]);
        stabilizer->OnStackUpdated(list);
        toppler->OnStackUpdated(list);
        fall->OnIngredientStackUpdated(list);
    }
    bool Frozen(int i) const { return made[static_cast<std::size_t>(i)]->Rigidbody()->IsKinematic(); }
};

}  // namespace

TEST(StackCareTest, StabilizerFreezesEverythingBelowTheTopNinePlacesWhilePlaying) {
    StackScene s(25);
    s.scene.GetDriver().StartGame();
    struct Step {
        int count;
        int frozenBelow;  // indices 0 .. frozenBelow - 1 frozen, the rest loose
    };
    // The top nine stay loose, so count - 9 pieces are frozen: 10 gives 1 and 25 gives 16. The
    // steps share one growing stack, so pieces frozen earlier must also stay frozen.
    for (const Step step : {Step{9, 0}, Step{10, 1}, Step{11, 2}, Step{25, 16}}) {
        while (static_cast<int>(s.list->size()) < step.count) s.Append();
        for (int i = 0; i < step.count; ++i)
            EXPECT_EQ(s.Frozen(i), i < step.frozenBelow) << step.count << " at " << i;
    }
}

TEST(StackCareTest, OutsidePlayNothingIsFrozenAndTheEndThawsTheStack) {
    StackScene s(12);
    for (int i = 0; i < 12; ++i) s.Append();  // pre-start: not playing
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(s.Frozen(i));
    s.scene.GetDriver().StartGame();
    // The twelve pieces are already listed, so the last is taken off and put back to send one
    // update during play. Then 12 - 9 = 3 pieces are frozen, and index 2 is the highest of them.
    s.list->pop_back();
    s.Append();
    EXPECT_TRUE(s.Frozen(2));
    s.scene.GetDriver().EndGame(false);
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(s.Frozen(i)) << i;
}

TEST(StackCareTest, ExplosionCentresStepDownFromTheTop) {
    struct Case {
        int count, frequency;
        std::vector<std::int32_t> centres;
    };
    // Centres start at count - frequency and go down by the frequency while they are not negative.
    // For 25 and 10 that is 15, then 5; for 20 and 10 it is 10, then 0; for 9 and 10 the first is
    // already -1, so there are none.
    const Case cases[] = {
        {9, 10, {}},    {10, 10, {0}}, {25, 10, {15, 5}}, {20, 10, {10, 0}},
        {7, 3, {4, 1}}, {1, 1, {0}},   {0, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackToppler::ExplosionCentres(c.count, c.frequency), c.centres) << c.count;
}

TEST(StackCareTest, OnlyTheTopFourPlacesEndTheGameByFalling) {
    StackScene s(8);
    s.scene.GetDriver().StartGame();
    for (int i = 0; i < 8; ++i) s.Append();
    // Goes from the lower places up, because a fall that ends the game needs a restart before the
    // next try. Place 6 is index 2 and place 1 is index 7, the newest.
    for (int fromTop = 6; fromTop >= 1; --fromTop) {
        IngredientPhysical& faller = *s.made[static_cast<std::size_t>(8 - fromTop)];
        // Invoked by hand in place of a real fall, so only the reaction to the report is tested.
        faller.detectedFallAction.Invoke(faller);
        EXPECT_EQ(s.scene.Controller().IsInEndGame(), fromTop <= 4) << "place " << fromTop << " from the top";
        // Append is not called again after the restart, so the controller must still be listening
        // to the same pieces.
        if (s.scene.Controller().IsInEndGame()) {  // back to a game with the same stack
            s.scene.GetDriver().Restart();
            s.scene.GetDriver().StartGame();
        }
    }
}

TEST(StackCareTest, FallsOutsidePlayAreIgnored) {
    StackScene s(3);
    for (int i = 0; i < 3; ++i) s.Append();
    s.made[2]->detectedFallAction.Invoke(*s.made[2]);
    EXPECT_FALSE(s.scene.Controller().IsInEndGame());
    EXPECT_TRUE(s.scene.Controller().IsInPreStart());
}

TEST(StackCareTest, DetectorStaysUntilTheSeventhSpawnThenFollowsTheLandingHeights) {
    StackScene s(9);
    s.scene.GetDriver().StartGame();
    for (int i = 0; i < 6; ++i) {
        s.Append();
        EXPECT_EQ(s.detector->Position(), (Vector3{5, -1, 2}));
    }
    s.scene.Step(30);  // every ingredient lands on its floor
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.made[static_cast<std::size_t>(i)]->HasRecordedImpact());
    for (int n = 7; n <= 9; ++n) {
        s.Append();
        // The piece six below the newest sets the height: the seventh spawn uses index 0, the
        // ninth index 2. Its landing must be recorded before the append, hence the 30 steps above.
        const IngredientPhysical& below = *s.made[static_cast<std::size_t>(n - 7)];
        EXPECT_EQ(s.detector->Position(), (Vector3{0, below.HeightOnImpact(), 0}));
        // The floor's top is 0.5 - 0.1 = 0.4 below the piece's starting height, and the piece's
        // half height is 0.25, so it drops 0.15 before it touches.
        EXPECT_NEAR(below.HeightOnImpact(), float(n - 7) - 0.15f, 0.1f);
    }
    s.scene.GetDriver().Restart();
    EXPECT_EQ(s.detector->Position(), (Vector3{5, -1, 2}));
}

TEST(StackCareTest, TheEndBlowsAStackOfTenFromItsBottomAndLeavesNineAlone) {
    // With a frequency of 10, nine pieces have no centre and ten have one, at index 0.
    for (const int count : {9, 10}) {
        StackScene s(count);
        // Landing first lets the falling speed die away, so what is measured later comes from the
        // end of the game.
        s.scene.Step(30);  // all at rest on their floors
        s.scene.GetDriver().StartGame();
        for (int i = 0; i < count; ++i) s.Append();
        s.scene.GetDriver().EndGame(false);
        // A single frame, so the speeds are read right after the blast.
        s.scene.Step(1);
        for (int i = 0; i < count; ++i) {
            const float speed = s.made[static_cast<std::size_t>(i)]->Rigidbody()->Velocity().Magnitude();
            // Only the centre ingredient (index 0 of ten) is within reach; it is pushed up and away.
            if (count == 10 && i == 0) {
                // The tenth append froze this piece, and a kinematic body does not respond to
                // forces, so it has to be thawed before the blast can move it.
                EXPECT_GT(speed, 0.5f);
                EXPECT_GT(s.made[0]->Rigidbody()->Velocity().y, 0.0f);
            } else {
                EXPECT_LT(speed, 0.2f) << count << " at " << i;
            }
        }
    }
}
