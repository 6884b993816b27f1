#include <gtest/gtest.h>

#include "game/flow/ScoreDisplay.h"
#include "platform/engine/animation/AnimatedProperties.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimationCurve.h"
#include "platform/engine/animation/AnimationState.h"
#include "tests/game/GameplayTestScene.h"

namespace {

/// A score display whose clip grows the panel's x scale from 1 (in-game look) to 2 (end-game look) in 1 s.
struct DisplayScene {
    Engine::Ref<Engine::Animation> animation;
    Engine::Ref<Engine::GameObject> panel;
    GameplayTest::Scene scene;

    DisplayScene()
        : scene([this](Engine::GameObject& gameplay) {
              auto& p = Engine::GameObject::Create("ScorePanel");
              auto clip = std::make_shared<Engine::AnimationClip>("EndGame");
              clip->SetCurve("", Engine::AnimatedProperties::LocalScaleX(),
                             Engine::AnimationCurve::Linear(0, 1, 1, 2));
              Engine::Animation::Settings settings;
              settings.playAutomatically = false;
              auto& a = p.AddComponent<Engine::Animation>(clip, settings);
              animation = Engine::Ref<Engine::Animation>(a);
              panel = Engine::Ref<Engine::GameObject>(p);
              Engine::GameObject::Create("Score", gameplay.GetTransform())
                  .AddComponent<ScoreDisplay>(animation);
          }) {
        scene.Step();
    }
    float Look() const { return panel->GetTransform().LocalScale().x; }
};

}  // namespace

TEST(ScoreDisplayTest, TheFirstStartPlaysBackFromTheEndLookAndLaterScenesStartInGame) {
    DisplayScene s;
    EXPECT_FLOAT_EQ(s.Look(), 2.0f);  // launch: the end-game look
    EXPECT_FALSE(s.animation->IsPlaying());
    s.scene.GetDriver().StartGame();
    EXPECT_TRUE(ScoreDisplay::HasPlayed());
    // The clip runs back over its second, from the end-game look to the in-game one, with no jump.
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        s.scene.StepSeconds(0.25f);
        EXPECT_NEAR(s.Look(), 2.0f - t, 0.04f) << t << " s after the start";
    }
    s.scene.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(s.Look(), 1.0f);
    EXPECT_FALSE(s.animation->IsPlaying());

    s.scene.GetDriver().EndGame(false);  // from the in-game look forward to the end-game look
    EXPECT_FLOAT_EQ(s.Look(), 1.0f);
    EXPECT_GT(s.animation->GetState("EndGame")->NormalizedSpeed(), 0.0f);
    s.scene.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(s.Look(), 2.0f);

    // The restart reloads the scene; the process has played, so the new display starts in-game.
    Engine::SceneManager::LoadScene(0);
    s.scene.Step();
    EXPECT_FLOAT_EQ(s.Look(), 1.0f);
    s.scene.GetDriver().StartGame();
    s.scene.StepSeconds(0.5f);
    EXPECT_FALSE(s.animation->IsPlaying());
    EXPECT_FLOAT_EQ(s.Look(), 1.0f);
}
