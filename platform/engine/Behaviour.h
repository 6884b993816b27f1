#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Engine {

class Collider;
struct Collision;

/// Base of script components: adds the per-frame and notification hooks to Component.
///
/// Each frame, for every behaviour that is active and enabled, in tree order (scenes in load order, the
/// persistent scene last): `Start` once before the first `Update`, then `Update`, then the routine step,
/// then `LateUpdate`. A behaviour added during a frame starts in the next one. An exception escaping a
/// hook is logged as an error and the frame goes on with the next component.
class Behaviour : public Component {
public:
    /// Starts a routine on this behaviour; it runs at once until its first wait.
    void StartRoutine(Routine routine);
    /// Ends every routine of this behaviour.
    void StopAllRoutines();

protected:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& o) : Component(o) { isBehaviour_ = true; }

    virtual void Start() {}
    // The default bodies record that the class has no such hook, so the frame loop leaves the behaviour
    // out of that pass from then on (a scene full of hook-less components then costs nothing per frame).
    // Overrides therefore never call these base bodies.
    virtual void Update() { lacksUpdate_ = true; }
    virtual void LateUpdate() { lacksLateUpdate_ = true; }
    /// `true` when the application goes to the background (focus lost, minimised) or the game is paused
    /// (`Application::SetPaused`), `false` when it runs again (see `Application::SetPaused`).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// The first step in which this object's collider touches another one.
    virtual void OnCollisionEnter(const Collision&) {}
    /// The first step in which a trigger collider overlaps this object's collider (or the reverse).
    virtual void OnTriggerEnter(Collider&) {}

private:
    friend struct Detail::Lifecycle;
    // The routine step of the frame.
    static void RunRoutines();

    bool started_ = false;
    bool lacksUpdate_ = false;
    bool lacksLateUpdate_ = false;
};

}  // namespace Engine
