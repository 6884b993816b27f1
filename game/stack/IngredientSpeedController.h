#pragma once

#include <cstdint>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"

/// The difficulty ramp: counts the ingredients spawned since the scene loaded and, every
/// `incrementFrequency` spawns, raises the speed it announces by `speedIncrement`, up to `maximumSpeed`.
class IngredientSpeedController final : public GameplayBehaviour {
public:
    using FloatEvent = Engine::InspectorEvent<float>;

    /// Scene settings (units: world units/s, except the frequency, in spawns; at least 1).
    struct Settings {
        float baseSpeed = 0.0f;
        float speedIncrement = 0.0f;
        float maximumSpeed = 0.0f;
        std::int32_t incrementFrequency = 0;
    };

    IngredientSpeedController() = default;
    /// Throws std::invalid_argument when `incrementFrequency` is below 1.
    explicit IngredientSpeedController(Settings settings);

    /// Carries each newly computed speed (unit: world units/s).
    FloatEvent speedCalculatedEvent;

    /// Listener of the spawner's first announcement: counts the spawn and announces its speed.
    void OnIngredientSpawned();

    /// The speed of the `spawnCount`-th spawn (counting from 1), in single precision as announced.
    static float SpeedForSpawn(std::int32_t spawnCount, const Settings& settings);

    void OnInitialise(GameplayController& gameplayController) override;

private:
    Settings settings_;
    std::int32_t totalSpawned_ = 0;
};
