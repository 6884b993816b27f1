// The first game of a launch in the real game scene: the start takes a tap, and a second tap soon after
// (which starts the game once more while tap-to-start mode is still on) must not bring a second piece.

#include <gtest/gtest.h>

#include <vector>

#include "game/GameBuildList.h"
#include "game/flow/GameplayController.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr int StartFrame = 68;

/// Every piece the spawner has made in this scene (the template excluded).
std::vector<IngredientPhysical*> Clones() {
    std::vector<IngredientPhysical*> clones;
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->IsDestroyPending() || root->Name().rfind("Ingredient(Clone)", 0) != 0) continue;
        if (auto* piece = root->GetComponent<IngredientPhysical>()) clones.push_back(piece);
    }
    return clones;
}

// The case as measured: the starting tap in frame 68, the spawner's start delay ending in frame 97 and
// tap-to-start mode going off during frame 98. A second tap in any frame around those makes one piece,
// which travels; none is left hanging on the start marker.
TEST(FirstStart, OneStartMakesOneSpawnWhateverTheSecondTap) {
    for (int secondTap = StartFrame + 20; secondTap <= StartFrame + 34; ++secondTap) {
        SCOPED_TRACE("second tap in frame " + std::to_string(secondTap));
        Engine::ProcessStateReset::ResetAllForTests();
        TestSupport::HeadlessEngine engine(GameBuildList(),
                                           TestSupport::HeadlessEngine::Options::WithFrameTime(1.0f / 60.0f));
        int announced = 0;
        engine.Step();
        IngredientSpawner* spawner = nullptr;
        for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (!spawner) spawner = root->GetComponentInChildren<IngredientSpawner>(true);
        }
        ASSERT_NE(spawner, nullptr);
        spawner->ingredientPhysicalSpawnEvent.AddListener([&](IngredientPhysical&) { ++announced; });
        // Taps land in the frame after they are scripted.
        while (Engine::Time::FrameCount() < StartFrame + 90) {
            const int next = Engine::Time::FrameCount() + 1;
            if (next == StartFrame || next == secondTap) engine.Backend().Tap({270, 600});
            engine.Step();
        }
        const std::vector<IngredientPhysical*> clones = Clones();
        ASSERT_EQ(clones.size(), 1u);
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(spawner->SpawnedIngredients().size(), 1u);
        EXPECT_GT(clones[0]->GetTransform().Position().x, -2.0f) << "still on the start marker";
    }
}

}  // namespace
