#pragma once

#include <cstdint>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine
class IngredientPhysical;

/// Moves the orthographic camera after every landing towards the landed ingredient (offset by its start
/// position), easing exponentially frame by frame on scaled time; at the end of a game it glides back to
/// where it started and widens its view, so the toppling stack is seen whole.
///
/// However narrow the screen, the view stays at least `minimumHalfWidth` wide to each side of the camera:
/// the size it eases to (and the size it starts with) is never less than the screen's aspect asks for,
/// so on a phone the mover's path is seen from end to end. The widening at the end of a game comes on
/// top of the start size, up to where the screen's own need already reaches.
class CameraControl final : public GameplayBehaviour {
public:
    enum class State : std::int32_t { MovingUp = 0, ReturningToBase = 1 };

    struct Settings {
        Engine::Ref<Engine::Camera> camera;
        /// Fraction of the remaining gap closed per second while following the stack (unit: 1/s).
        float movementUpSpeed = 1.0f;
        /// The same while returning after a game (unit: 1/s).
        float returnToStartSpeed = 2.0f;
        /// Growth of the orthographic size at the end of a game (unit: world units).
        float camSizeIncreaseEnd = 0.0f;
        /// Fraction of the size gap closed per second (unit: 1/s).
        float cameraSizeChangeSpeed = 0.0f;
        /// Half the width the view shows at the least, whatever the screen (unit: world units; 0: any).
        float minimumHalfWidth = 0.0f;
    };

    CameraControl() = default;
    explicit CameraControl(Settings settings);

    /// Listener of the spawner's ingredient announcement.
    void OnIngredientSpawned(IngredientPhysical& ingredientPhysical);

    State CurrentState() const { return currentState_; }
    Engine::Vector3 TargetPosition() const { return targetPosition_; }
    float TargetCameraSize() const { return targetCameraSize_; }
    /// The least orthographic size that keeps `minimumHalfWidth` in view on the screen now (unit: world
    /// units; 0 without that setting).
    float SizeForScreen() const;

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;
    void OnEndGameplay(bool gameplaySuccess) override;

protected:
    void Update() override;

private:
    void OnLanded(IngredientPhysical& ingredient);

    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<Engine::Transform> transformCamera_;
    float movementUpSpeed_ = 1.0f;
    float returnToStartSpeed_ = 2.0f;
    float startCamSize_ = 0.0f;
    float camSizeIncreaseEnd_ = 0.0f;
    float cameraSizeChangeSpeed_ = 0.0f;
    float minimumHalfWidth_ = 0.0f;
    float targetCameraSize_ = 0.0f;
    Engine::Vector3 startPosition_;
    Engine::Vector3 targetPosition_;
    State currentState_ = State::MovingUp;
};
