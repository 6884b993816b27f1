/*
 * Drives StackEffects by hand, without a real game: the tests call its game and spawn handlers,
 * raise a piece's landing event themselves, and step a headless engine to let the effects play
 * out. The fixture supplies the camera, base and text that the effects act on, and the tests watch
 * those objects as well as the component's own getters. Time matters throughout, since each check
 * expects an effect either still running or already over.
 */
#include <gtest/gtest.h>

#include "game/scene/StackEffects.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

class StackEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.Step();
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 1.5f, 0});
        camera_ = &cameraObject.AddComponent<Engine::Camera>();
        camera_->SetBackgroundColor(Engine::Color::FromBytes(92, 164, 196));  // the game's low sky
        base_ = &GameObject::Create("Base").AddComponent<IngredientPhysical>();
        text_ = &GameObject::Create("Perfect").AddComponent<Engine::Text>();
        // An alias, so settings_ ends up holding everything set here and a test can build a second
        // StackEffects from it.
        StackEffects::Settings& s = settings_;
        s.camera = Engine::Ref<Engine::Camera>(*camera_);
        s.base = Engine::Ref<IngredientPhysical>(*base_);
        s.perfectText = Engine::Ref<Engine::Text>(*text_);
        // Read back from the camera, so this has to follow SetBackgroundColor.
        s.lowSky = camera_->BackgroundColor();
        StackEffects::CreateEffectObjects(s);
        effects_ = &GameObject::Create("Effects").AddComponent<StackEffects>(s);
    }

    /// A piece spawned and landed at `x` across from the base.
    void Land(float x) {
        auto& piece = GameObject::Create("Piece").AddComponent<IngredientPhysical>();
        piece.GetTransform().SetPosition({x, 0.3f, 0});
        // The effects must meet the piece before its event fires: this call is the only link
        // between the two here.
        effects_->OnIngredientSpawned(piece);
        piece.landedOnStackEvent.Invoke(piece);
    }

    TestSupport::HeadlessEngine engine_;
    StackEffects::Settings settings_;
    Engine::Camera* camera_ = nullptr;
    IngredientPhysical* base_ = nullptr;
    Engine::Text* text_ = nullptr;
    StackEffects* effects_ = nullptr;
};

TEST_F(StackEffectsTest, ALandingPuffsCrumbsAndOnlyACentredOneIsPerfect) {
    Land(0.0f);  // before the game starts: nothing
    EXPECT_FALSE(effects_->CrumbsFlying());
    effects_->OnGameStarted();
    struct Case {
        float offset;  // from the piece below
        bool perfect;
    } cases[] = {{0.0f, true}, {0.05f, true}, {-0.079f, true}, {0.2f, false}, {0.09f, false}};
    // Offsets count from the previous landing, not from the base, so the x positions add up: 0,
    // 0.05, -0.029, 0.171, 0.261. The cases 0.079 and 0.09 close in on the limit for a perfect
    // landing from both sides.
    float below = 0.0f;
    for (const Case& c : cases) {
        // The counter runs on across the cases, so only its growth tells whether this landing
        // counted.
        const int before = effects_->PerfectLandings();
        Land(below + c.offset);
        below += c.offset;
        EXPECT_EQ(effects_->PerfectLandings() - before, c.perfect ? 1 : 0) << c.offset;
        EXPECT_TRUE(effects_->CrumbsFlying()) << c.offset;
        engine_.Step();
        EXPECT_EQ(text_->GetGameObject().ActiveSelf(), c.perfect) << c.offset;
        engine_.StepSeconds(1.0f);  // crumbs and the flash are gone
        EXPECT_FALSE(effects_->CrumbsFlying()) << c.offset;
        EXPECT_FALSE(text_->GetGameObject().ActiveSelf()) << c.offset;
    }
}

TEST_F(StackEffectsTest, TheToppleShakesTheCameraAndTheSkyDriftsUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        if (reduced) {
            // The same effects, made with reduced motion, in place of the first.
            effects_->GetGameObject().SetActive(false);
            // A copy that differs only in motion. It refers to the same camera and text as the
            // first component, which is why that one is switched off beforehand.
            StackEffects::Settings s = settings_;
            s.motion = MotionPreference::Reduced;
            effects_ = &GameObject::Create("Effects (reduced)").AddComponent<StackEffects>(s);
        }
        camera_->GetTransform().SetPosition({0, 1.5f, 0});
        const Engine::Color sky = camera_->BackgroundColor();
        effects_->OnGameEnded();
        engine_.Step(3);
        // Three frames in, the shake must still be under way; 0.6 seconds later it must have
        // ended.
        EXPECT_EQ(effects_->ShakeOffset().Magnitude() > 0.001f, !reduced) << reduced;
        engine_.StepSeconds(0.6f);
        // The shake leaves the camera where it was.
        EXPECT_NEAR((camera_->GetTransform().Position() - Vector3(0, 1.5f, 0)).Magnitude(), 0.0f, 1e-5f)
            << reduced;
        camera_->GetTransform().SetPosition({0, 30.0f, 0});
        engine_.StepSeconds(4.0f);
        const Engine::Color high = camera_->BackgroundColor();
        // The low sky's green is 164 / 255, about 0.64, so it has to drop below about 0.54 with
        // full motion and must not with reduced motion.
        EXPECT_EQ(high.g < sky.g - 0.1f, !reduced) << reduced;  // deeper towards the high sky
        camera_->GetTransform().SetPosition({0, 1.5f, 0});
        engine_.StepSeconds(6.0f);  // back down: the sky comes back
    }
}

}  // namespace
