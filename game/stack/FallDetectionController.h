#pragma once

#include <cstdint>
#include <memory>

#include "game/flow/GameplayBehaviour.h"
#include "game/stack/IngredientList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

class IngredientPhysical;

/// Ends the game in failure when one of the top ingredients touches a fall-detection object, and keeps
/// the fall detector a few places below the top of the stack so that a fall is seen early.
class FallDetectionController final : public GameplayBehaviour {
public:
    struct Settings {
        /// The detector, whose colliders lie on a fall-detection layer of the ingredients.
        Engine::Ref<Engine::Transform> fallDetectionTransform;
        /// Falls count only for the top `validIngredientsFromTop` - 1 places; 1 or less: none counts.
        std::int32_t validIngredientsFromTop = 5;
        /// The detector goes to the landing height of the ingredient this many places below the end of the
        /// list; at least 1.
        std::int32_t positionDetectorFromTop = 7;
    };

    /// Throws std::invalid_argument when `positionDetectorFromTop` is below 1.
    FallDetectionController();
    explicit FallDetectionController(Settings settings);

    /// Listener of the spawner's stack event, whether or not a game is played.
    void OnIngredientStackUpdated(const std::shared_ptr<IngredientList>& stackedIngredients);

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;

private:
    void OnFallDetected(IngredientPhysical& ingredient);

    Engine::Ref<Engine::Transform> fallDetectionTransform_;
    Engine::Vector3 defaultPosition_;
    std::shared_ptr<IngredientList> currentStack_ = std::make_shared<IngredientList>();
    std::int32_t validIngredientsFromTop_;
    std::int32_t positionDetectorFromTop_;
};
