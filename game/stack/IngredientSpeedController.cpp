/*
 * Turns a running spawn count into an announced speed: a spawn raises the count, the static
 * calculation maps it to a clamped value, and the event carries that out. Only initialisation
 * zeroes the count, so it runs on from one game to the next.
 */
#include "game/stack/IngredientSpeedController.h"

#include <cmath>
#include <stdexcept>

IngredientSpeedController::IngredientSpeedController(Settings settings) : settings_(settings) {
    // A zero frequency would divide the spawn count by zero and turn an infinity into a step count.
    if (settings_.incrementFrequency < 1)
        throw std::invalid_argument("incrementFrequency must be at least 1");
}

void IngredientSpeedController::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    totalSpawned_ = 0;
    speedCalculatedEvent.Invoke(settings_.baseSpeed);
}

void IngredientSpeedController::OnIngredientSpawned() {
    ++totalSpawned_;
    speedCalculatedEvent.Invoke(SpeedForSpawn(totalSpawned_, settings_));
}

// With base 2, increment 0.5 and frequency 5, spawns 1 to 4 give 2.0 and spawn 5 gives 2.5.
float IngredientSpeedController::SpeedForSpawn(std::int32_t spawnCount, const Settings& settings) {
    const auto steps = static_cast<std::int32_t>(
        std::floor(static_cast<float>(spawnCount) / static_cast<float>(settings.incrementFrequency)));
    float speed = settings.baseSpeed + settings.speedIncrement * static_cast<float>(steps);
    // Keeps a negative increment from taking the speed under the base.
    if (speed < settings.baseSpeed) {
        speed = settings.baseSpeed;
    } else if (speed > settings.maximumSpeed) {
        speed = settings.maximumSpeed;
    }
    return speed;
}
