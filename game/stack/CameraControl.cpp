/*
 * Eases the camera towards a target position and a target size, which the game-flow callbacks set
 * and landings update, in small steps made by Update. OnInitialise records the camera's starting
 * place and size, from which the later targets are built, so it has to run before them. The state
 * selects only the speed of the position; the size has a speed of its own.
 */
#include "game/stack/CameraControl.h"

#include <algorithm>

#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Camera.h"

CameraControl::CameraControl(Settings settings)
    : camera_(settings.camera),
      movementUpSpeed_(settings.movementUpSpeed),
      returnToStartSpeed_(settings.returnToStartSpeed),
      camSizeIncreaseEnd_(settings.camSizeIncreaseEnd),
      cameraSizeChangeSpeed_(settings.cameraSizeChangeSpeed),
      minimumHalfWidth_(settings.minimumHalfWidth) {}

// Orthographic size is half the view's height, so the half width is divided by the aspect: 3 units
// on a 1080 by 1920 screen need 3 * 1920 / 1080, about 5.33.
float CameraControl::SizeForScreen() const {
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    if (minimumHalfWidth_ <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 0.0f;
    return minimumHalfWidth_ * screen.y / screen.x;
}

void CameraControl::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    Engine::Camera* camera = camera_.Get();
    if (!camera) return;
    transformCamera_ = Engine::Ref<Engine::Transform>(camera->GetTransform());
    startPosition_ = camera->GetTransform().Position();
    targetPosition_ = startPosition_;
    startCamSize_ = camera->OrthographicSize();
    targetCameraSize_ = startCamSize_;
    // Framed for this screen from the first frame, rather than zooming out in view.
    camera->SetOrthographicSize(std::max(startCamSize_, SizeForScreen()));
}

void CameraControl::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    targetPosition_ = startPosition_;
    targetCameraSize_ = startCamSize_;
}

void CameraControl::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    currentState_ = State::MovingUp;
}

void CameraControl::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    targetPosition_ = startPosition_;
    currentState_ = State::ReturningToBase;
    targetCameraSize_ = startCamSize_ + camSizeIncreaseEnd_;
}

void CameraControl::OnIngredientSpawned(IngredientPhysical& ingredientPhysical) {
    if (!IsPlayingGame()) return;
    const Engine::Ref<CameraControl> self(this);
    ingredientPhysical.landedOnStackEvent.Add([self](IngredientPhysical& landed) {
        if (CameraControl* s = self.Get()) s->OnLanded(landed);
    });
}

void CameraControl::OnLanded(IngredientPhysical& ingredient) {
    if (!IsPlayingGame()) return;
    // Adding the start position keeps the camera's original offset: a landing at (0, 2, 0) with a
    // start of (0, 3, -10) gives (0, 5, -10).
    targetPosition_ = ingredient.GetTransform().Position() + startPosition_;
}

void CameraControl::Update() {
    Engine::Transform* transform = transformCamera_.Get();
    Engine::Camera* camera = camera_.Get();
    if (!transform || !camera) return;
    const float dt = Engine::Time::DeltaTime();
    const float rate = currentState_ == State::MovingUp ? movementUpSpeed_ : returnToStartSpeed_;
    // The clamp stops a long frame from overshooting: at a rate of 2, 0.1 s closes 20 % of the
    // gap, and 0.5 s or more lands on the target.
    const float f = Engine::Mathf::Clamp01(rate * dt);
    const Engine::Vector3 p = transform->Position();
    transform->SetPosition(p + (targetPosition_ - p) * f);
    const float s = camera->OrthographicSize();
    const float g = Engine::Mathf::Clamp01(dt * cameraSizeChangeSpeed_);
    // The screen's need is worked out again each frame, so a change of screen shape is followed.
    // With cameraSizeChangeSpeed_ at its default of 0, the size stays as it is.
    camera->SetOrthographicSize(s + (std::max(targetCameraSize_, SizeForScreen()) - s) * g);
}
