// The program's choices reach the game scene through the build list, and every load of the scene (a
// restart reloads it) is built with them again.

#include <gtest/gtest.h>

#include "game/GameBuildList.h"
#include "game/scene/StackEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

/// Whether the scene's camera shakes when the game ends, as the scene was built.
bool ShakesAtTheEnd(TestSupport::HeadlessEngine& engine) {
    Engine::GameObject* object = TestSupport::FindNamed("StackEffects");
    StackEffects* effects = object ? object->GetComponent<StackEffects>() : nullptr;
    if (!effects) throw std::runtime_error("no StackEffects in the scene");
    effects->OnGameEnded();
    engine.Step(3);
    return effects->ShakeOffset().Magnitude() > 0.001f;
}

TEST(GameSceneSettingsTest, TheMotionPreferenceReachesEveryLoadOfTheScene) {
    for (const MotionPreference motion : {MotionPreference::Full, MotionPreference::Reduced}) {
        GameScene::Settings settings;
        settings.motion = motion;
        TestSupport::HeadlessEngine engine(GameBuildList(settings));
        engine.Step();
        const bool shakes = motion == MotionPreference::Full;
        EXPECT_EQ(ShakesAtTheEnd(engine), shakes) << "first load";
        Engine::SceneManager::LoadScene(0);
        engine.Step(2);
        EXPECT_EQ(ShakesAtTheEnd(engine), shakes) << "after a reload";
    }
}

}  // namespace
