#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/LoadSceneMode.h"
#include "platform/engine/LoadSceneParameters.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StartupInitializer.h"

namespace Keld {

/// The way scenes are meant to be loaded: every load form of Engine::SceneManager, plus load events.
///
/// It follows the engine's active-scene-changed notification, which finishes each load and also reveals
/// loads that did not come through here; once `EnableUnauthorizedSceneLoadErrors` has been called and
/// somebody listens to `BeforeSceneLoadAction`, such a load raises an error out of the notification
/// (the engine logs it; the load itself stands). Class-wide state for the process. Main thread only.
class SceneLoader {
public:
    SceneLoader() = delete;

    /// Raised by every load through this class, before the engine is asked to load.
    static inline Engine::CallbackList<> BeforeSceneLoadAction;
    /// Raised once per process, when the first scene with a non-empty name becomes active. Code that may
    /// subscribe after that moment reads `HasLoadedValidScene` first.
    static inline Engine::CallbackList<> LoadedFirstValidSceneAction;
    /// Raised after every accepted change of the active scene with every script component of the new
    /// scene (inactive objects included), root by root in tree order. The list is valid during the raise.
    static inline Engine::CallbackList<const std::vector<Engine::Behaviour*>&> LoadedSceneAction;

    /// Whether a scene with a non-empty name has become active in this process.
    static bool HasLoadedValidScene() { return hasLoadedValidScene_; }
    /// From now on a change of the active scene that no load of this class announced is an error.
    static void EnableUnauthorizedSceneLoadErrors() { throwUnauthorizedSceneLoadErrors_ = true; }

    static void LoadScene(std::string_view sceneName, Engine::LoadSceneMode mode);
    static void LoadScene(std::string_view sceneName);
    /// The engine's handle of the scene being loaded (invalid when the name is unknown).
    static Engine::Scene LoadScene(std::string_view sceneName, const Engine::LoadSceneParameters& parameters);
    static void LoadScene(int sceneBuildIndex, Engine::LoadSceneMode mode);
    static void LoadScene(int sceneBuildIndex);
    /// The engine's handle of the scene being loaded (invalid when the index is unknown).
    static Engine::Scene LoadScene(int sceneBuildIndex, const Engine::LoadSceneParameters& parameters);

    /// The asynchronous-load forms return the engine's operation handle (null when the scene is unknown).
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(int sceneBuildIndex,
                                                                  Engine::LoadSceneMode mode);
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(int sceneBuildIndex);
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(
        int sceneBuildIndex, const Engine::LoadSceneParameters& parameters);
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(std::string_view sceneName,
                                                                  Engine::LoadSceneMode mode);
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(std::string_view sceneName);
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(
        std::string_view sceneName, const Engine::LoadSceneParameters& parameters);

    /// Test-only: the state of a process that has not started yet (see Engine::ProcessStateReset).
    static void ResetForTests();

private:
    static void Initialize();
    static void OnBeforeSceneLoad();
    static void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);

    // Changes of the active scene still expected: one per load through this class whose change has not
    // come yet, so that several loads of one frame each pass. One at class set-up, so that the scene the
    // engine loads on launch, without this class, passes.
    static inline int permissionsToLoadSceneGiven_ = 1;
    static inline bool throwUnauthorizedSceneLoadErrors_ = false;
    static inline bool hasLoadedValidScene_ = false;
    static const Engine::StartupInitializer initializer_;
    static const Engine::ProcessStateReset resetForTests_;
};

}  // namespace Keld
