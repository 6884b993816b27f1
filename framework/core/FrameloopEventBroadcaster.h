#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Scene.h"

/// Hands the application's pause and resume, its quit and the per-frame update to any code through
/// three class-wide callback lists.
///
/// A start-up initialiser waits for the first scene with a name to become active and then creates one
/// persistent object "FrameloopEventBroadcaster" carrying this component, once per process. Until then
/// nothing is raised; subscriptions made earlier take effect as soon as it exists. A component that a
/// scene author adds by hand forwards too, so its notices then reach subscribers twice. A game whose
/// first scene has no name is not left guessing: the engine warns, naming the scene's build index.
/// Main thread only.
class FrameloopEventBroadcaster : public Engine::Behaviour {
public:
    /// `true` when the application goes to the background, `false` when it returns.
    static inline Engine::CallbackList<bool> ApplicationPauseAction;
    /// The application is quitting.
    static inline Engine::CallbackList<> ApplicationQuitAction;
    /// Once per frame, in the broadcaster object's update.
    static inline Engine::CallbackList<> UpdateAction;

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    friend struct FrameloopEventBroadcasterSetup;

    // Between tests (see Engine::ProcessStateReset): no subscribers, as at
    // launch.
    static void ResetForTests();

    static void Initialize();
    static void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    void Update() override;
};
