/*
 * Checks how the gameplay camera follows landings, returns to its start after the game and changes
 * its size. A small scene holds one camera and one ingredient, the driver moves the game through
 * its phases, and landings are raised by hand. Each frame closes a share of the remaining gap
 * equal to rate times frame time, so the expected positions are worked out for steps of 1/60
 * second.
 */
#include <gtest/gtest.h>

#include "game/stack/CameraControl.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/render/Camera.h"
#include "tests/game/GameplayTestScene.h"

namespace {

using Engine::Vector3;

struct CameraScene {
    // The scene's builder writes these three through this, so they stand before scene and are
    // constructed first. Initialised after it, they could lose what the builder had stored.
    Engine::Ref<CameraControl> control;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<IngredientPhysical> ingredient;
    GameplayTest::Scene scene;

    explicit CameraScene(float sizeSpeed)
        : scene([this, sizeSpeed](Engine::GameObject& gameplay) {
              auto& c = Engine::GameObject::Create("Main Camera");
              c.GetTransform().SetPosition({0, 2, -10});
              auto& cam = c.AddComponent<Engine::Camera>();
              cam.SetOrthographicSize(5.0f);
              camera = Engine::Ref<Engine::Camera>(cam);
              // The tests below bear out the numbers: 1 is the rate of following, 2 the rate of
              // returning, and 3 is added to the start size of 5 for the end size of 8.
              control =
                  Engine::Ref<CameraControl>(Engine::GameObject::Create("Camera", gameplay.GetTransform())
                                                 .AddComponent<CameraControl>(CameraControl::Settings{
                                                     camera, 1.0f, 2.0f, 3.0f, sizeSpeed}));
              auto& i = Engine::GameObject::Create("Ingredient");
              i.GetTransform().SetPosition({1, 4, 0});
              ingredient = Engine::Ref<IngredientPhysical>(i.AddComponent<IngredientPhysical>());
          }) {
        scene.Step();
    }
    Vector3 Position() const { return camera->GetTransform().Position(); }
    void Land() {
        // The camera hears of the ingredient through the spawn report, and only then can its
        // landing event reach the camera.
        control->OnIngredientSpawned(*ingredient);
        ingredient->landedOnStackEvent.Invoke(*ingredient);
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(CameraControlTest, FollowsALandingByItsStartOffsetClosingRateTimesDtOfTheGapPerFrame) {
    CameraScene s(0.0f);
    s.scene.GetDriver().StartGame();
    s.Land();
    // The camera starts 2 above the origin, and that offset is kept over the landed piece: 4 + 2
    // gives a height of 6. Sideways it goes to 1, and the depth stays at -10.
    EXPECT_EQ(s.control->TargetPosition(), (Vector3{1, 6, -10}));
    s.scene.Step();
    const float f = 1.0f / 60.0f;
    ExpectNear(s.Position(), Vector3{0, 2, -10} + (Vector3{1, 6, -10} - Vector3{0, 2, -10}) * f);
    // A fixed share per frame approaches the target without quite reaching it; after 1200 frames
    // the rest is far below the tolerance.
    s.scene.StepSeconds(20.0f);
    ExpectNear(s.Position(), Vector3{1, 6, -10});
    EXPECT_EQ(s.camera->OrthographicSize(), 5.0f);  // a size rate of 0 never changes the size
}

TEST(CameraControlTest, AfterTheEndItReturnsAtTheFasterRateAndIgnoresLandings) {
    CameraScene s(0.0f);
    s.scene.GetDriver().StartGame();
    s.Land();
    // Takes the camera well away from its start, so that there is a gap to close on the way back.
    s.scene.StepSeconds(5.0f);
    s.scene.GetDriver().EndGame(false);
    EXPECT_EQ(s.control->CurrentState(), CameraControl::State::ReturningToBase);
    EXPECT_EQ(s.control->TargetCameraSize(), 8.0f);
    s.Land();  // a landing after the end
    EXPECT_EQ(s.control->TargetPosition(), (Vector3{0, 2, -10}));
    const Vector3 before = s.Position();
    s.scene.Step();
    // Twice the share of the following phase: 2/60 of the gap in one frame.
    ExpectNear(s.Position(), before + (Vector3{0, 2, -10} - before) * (2.0f / 60.0f));
}

TEST(CameraControlTest, ARateTimesDtOfOneJumpsToTheTargetSize) {
    // 60 times 1/60 makes a share of 1, the whole gap in a single frame, so the sizes can be
    // compared exactly.
    CameraScene s(60.0f);
    s.scene.GetDriver().StartGame();
    s.scene.GetDriver().EndGame(false);
    s.scene.Step();
    EXPECT_EQ(s.camera->OrthographicSize(), 8.0f);
    s.scene.GetDriver().Restart();  // pre-start: back to the start size
    s.scene.Step();
    EXPECT_EQ(s.camera->OrthographicSize(), 5.0f);
}
