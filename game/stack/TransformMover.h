#pragma once

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

/// Carries one object at a time in a straight line, at constant speed on scaled time, from the start
/// marker to the end marker. Reports the middle of each path once (and, in halfway mode, holds the
/// object there) and the arrival at the end marker. Both markers ride at their initial heights plus the
/// current stack height plus a fixed addition.
class TransformMover final : public GameplayBehaviour {
public:
    /// Scene settings.
    struct Settings {
        /// Speed along the path until `SetMovementSpeed` says otherwise (unit: world units/s).
        float movementSpeed = 1.0f;
        Engine::Ref<Engine::Transform> markerStart;
        Engine::Ref<Engine::Transform> markerEnd;
        /// Added to both markers' heights on every `SetSpawnHeight` (unit: world units).
        float spawnHeightAddition = 0.5f;
    };

    TransformMover() = default;
    explicit TransformMover(Settings settings);

    /// Raised when the carried object reaches the end marker; the mover is idle by then.
    Engine::CallbackList<> movementCompleteAction;
    /// Raised the first time in a path that the object is found at or beyond the middle.
    Engine::CallbackList<> hitHalfwayPointAction;

    /// Applies from the next frame on, also in the middle of a path (unit: world units/s).
    void SetMovementSpeed(float movementSpeed) { movementSpeed_ = movementSpeed; }
    float MovementSpeed() const { return movementSpeed_; }
    /// Both markers to their initial heights + `spawnHeight` + the fixed addition (unit: world units).
    /// The carried object is not moved.
    void SetSpawnHeight(float spawnHeight);
    /// Begins carrying `movementTransform` from the start marker; a path under way is abandoned silently.
    void StartMovement(Engine::Transform& movementTransform);
    /// Stops carrying, without any report; the object stays where it is.
    void EndMovement();
    /// Stops carrying only when the object carried is `movementTransform`; otherwise changes nothing.
    void EndMovementOf(const Engine::Transform& movementTransform);
    /// Switches halfway mode; either way the current path's halfway mark is cleared.
    void EnableHalfWayMode(bool enable) {
        inHalfWayMode_ = enable;
        reachedHalfwayPoint_ = false;
    }

    /// While true the per-frame update does nothing at all.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    /// The carried object; null when idle.
    Engine::Transform* MovementTransform() const {
        return movementActive_ ? movementTransform_.Get() : nullptr;
    }
    bool MovementActive() const { return movementActive_; }
    Engine::Transform* MarkerStart() const { return markerStart_.Get(); }
    Engine::Transform* MarkerEnd() const { return markerEnd_.Get(); }

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;

protected:
    void Update() override;

private:
    float movementSpeed_ = 1.0f;
    Engine::Ref<Engine::Transform> markerStart_;
    Engine::Ref<Engine::Transform> markerEnd_;
    float spawnHeightAddition_ = 0.5f;
    float markerStartBaseHeight_ = 0.0f;
    float markerEndBaseHeight_ = 0.0f;
    Engine::Ref<Engine::Transform> movementTransform_;
    bool inHalfWayMode_ = false;
    bool reachedHalfwayPoint_ = false;
    bool movementActive_ = false;
    bool paused_ = false;
};
