/*
 * StartMovement places an object on the start marker and arms the flags; Update then checks for
 * the middle of the path, steps towards the end marker and reports arrival. Marker heights build
 * on those recorded in OnInitialise, so that must run before SetSpawnHeight. The markers are read
 * again each frame, so raising them redirects a path under way.
 */
#include "game/stack/TransformMover.h"

#include "framework/helper/Vector3Helper.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"

TransformMover::TransformMover(Settings settings)
    : movementSpeed_(settings.movementSpeed),
      markerStart_(settings.markerStart),
      markerEnd_(settings.markerEnd),
      spawnHeightAddition_(settings.spawnHeightAddition) {}

void TransformMover::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    // Recorded before SetSpawnHeight moves the markers; reading the heights later would count
    // earlier additions twice.
    if (Engine::Transform* start = markerStart_.Get()) markerStartBaseHeight_ = start->Position().y;
    if (Engine::Transform* end = markerEnd_.Get()) markerEndBaseHeight_ = end->Position().y;
}

void TransformMover::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    SetSpawnHeight(0.0f);
}

void TransformMover::SetSpawnHeight(float spawnHeight) {
    if (Engine::Transform* start = markerStart_.Get()) {
        const Engine::Vector3 p = start->Position();
        // Computed from the recorded height, so repeated calls do not add up: base 1, stack 3 and
        // addition 0.5 give 4.5 each time.
        start->SetPosition({p.x, markerStartBaseHeight_ + spawnHeight + spawnHeightAddition_, p.z});
    }
    if (Engine::Transform* end = markerEnd_.Get()) {
        const Engine::Vector3 p = end->Position();
        end->SetPosition({p.x, markerEndBaseHeight_ + spawnHeight + spawnHeightAddition_, p.z});
    }
}

void TransformMover::StartMovement(Engine::Transform& movementTransform) {
    movementTransform_ = Engine::Ref<Engine::Transform>(movementTransform);
    if (Engine::Transform* start = markerStart_.Get()) movementTransform.SetPosition(start->Position());
    reachedHalfwayPoint_ = false;
    movementActive_ = true;
}

void TransformMover::EndMovement() {
    movementActive_ = false;
    movementTransform_.Reset();
}

void TransformMover::EndMovementOf(const Engine::Transform& movementTransform) {
    // MovementTransform is null when idle, so an idle mover never matches.
    if (MovementTransform() == &movementTransform) EndMovement();
}

void TransformMover::Update() {
    if (!movementActive_ || paused_) return;
    Engine::Transform* carried = movementTransform_.Get();
    Engine::Transform* start = markerStart_.Get();
    Engine::Transform* end = markerEnd_.Get();
    if (!carried || !start || !end) {
        // The carried object (or a marker) was destroyed under us: nothing left to carry.
        EndMovement();
        return;
    }

    const Engine::Vector3 position = carried->Position();
    if (!reachedHalfwayPoint_) {
        // Measured before this frame's step, so a step that crosses the middle is reported on the
        // next frame.
        const float t =
            Keld::Helper::Vector3Helper::InverseLerp(start->Position(), end->Position(), position);
        if (t >= 0.5f) {
            reachedHalfwayPoint_ = true;
            hitHalfwayPointAction.Invoke();
        }
    } else if (inHalfWayMode_) {
        // The hold begins on the frame after the report; the reporting frame still takes its step
        // below.
        return;
    }

    // A subscriber of the halfway report may have ended or replaced the movement.
    if (!movementActive_ || movementTransform_.Get() != carried) return;

    const Engine::Vector3 target = end->Position();
    const Engine::Vector3 next =
        Engine::Vector3::MoveTowards(position, target, movementSpeed_ * Engine::Time::DeltaTime());
    carried->SetPosition(next);

    if (Engine::Mathf::Approximately(Engine::Vector3::Distance(next, target), 0.0f)) {
        // Ended before the report, so that a subscriber can start the next movement without having
        // it cancelled here.
        EndMovement();
        movementCompleteAction.Invoke();
    }
}
