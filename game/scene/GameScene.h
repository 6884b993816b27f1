#pragma once

#include "game/scene/MotionPreference.h"

namespace Engine {
class Scene;
}

/// The game scene (build index 0): the plate, the template ingredient with a visual for each kind, the
/// mover's path, the fall detector, the camera, the gameplay components with their wiring, and the UI.
class GameScene {
public:
    GameScene() = delete;

    /// The scene's name in the build list.
    static constexpr const char* Name = "Game";
    /// The game's name as the player reads it: the start screen's title, the share text and card.
    static constexpr const char* Title = "Tall Order";

    /// What the program's options choose for the scene; each load of the scene is built with them.
    struct Settings {
        MotionPreference motion = MotionPreference::Full;
    };

    /// Builds the scene's objects into the scene being loaded.
    static void Build(Engine::Scene& scene, const Settings& settings);
};
