/*
 * Checks the speeds an IngredientSpeedController sends through its event, and the static
 * calculation behind them. The first test calls the spawn handler directly, so no spawner is
 * needed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/stack/IngredientSpeedController.h"
#include "tests/game/GameplayTestScene.h"

TEST(IngredientSpeedControllerTest, SendsTheBaseSpeedAtOnceThenRampsEveryThirdSpawnUpToTheMaximum) {
    // Declared before the scene because the callback and the listener hold references to both.
    std::vector<float> sent;
    Engine::Ref<IngredientSpeedController> controller;
    GameplayTest::Scene scene([&](Engine::GameObject& gameplay) {
        auto& c = Engine::GameObject::Create("Speed", gameplay.GetTransform())
                      .AddComponent<IngredientSpeedController>(
                          IngredientSpeedController::Settings{2.0f, 0.5f, 4.0f, 3});
        c.speedCalculatedEvent.AddListener([&](float v) { sent.push_back(v); });
        controller = Engine::Ref<IngredientSpeedController>(c);
    });
    scene.Step();
    ASSERT_EQ(sent, std::vector<float>{2.0f});  // at initialisation, before any spawn
    for (int n = 1; n <= 14; ++n) controller->OnIngredientSpawned();
    // One value from initialisation and one for each of 14 spawns. Spawn n gives 2 + 0.5 * (n / 3)
    // in whole steps: n = 2 stays at 2.0, n = 3 gives 2.5 and n = 12 reaches 4.0.
    const std::vector<float> expected{2.0f, 2.0f, 2.0f, 2.5f, 2.5f, 2.5f, 3.0f, 3.0f,
                                      3.0f, 3.5f, 3.5f, 3.5f, 4.0f, 4.0f, 4.0f};
    EXPECT_EQ(sent, expected);
}

TEST(IngredientSpeedControllerTest, ClampsToTheBaseWhenTheIncrementIsNegativeAndRefusesAZeroFrequency) {
    const IngredientSpeedController::Settings falling{3.0f, -1.0f, 5.0f, 1};
    // The sum would be 3 - 4 * 1 = -1, which is below the base, so the base comes back.
    EXPECT_EQ(IngredientSpeedController::SpeedForSpawn(4, falling), 3.0f);
    // The division is in single precision: 1e8 / 3 rounds up to 33333334 steps (exactly it is 33333333.3).
    const IngredientSpeedController::Settings huge{0.0f, 1.0f, 1e9f, 3};
    EXPECT_EQ(IngredientSpeedController::SpeedForSpawn(100000000, huge), 33333334.0f);
    EXPECT_THROW(IngredientSpeedController(IngredientSpeedController::Settings{1.0f, 1.0f, 2.0f, 0}),
                 std::invalid_argument);
}
