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

private:
    // Between tests (see Engine::ProcessStateReset): the state of a process that has
    // not started yet.
    static void ResetForTests();
    static void Initialize();
    static void OnBeforeSceneLoad();
    /// Lets the change to `scene`, which a load through this class brings, pass (nothing when the engine
    /// refused the load).
    static void Permit(Engine::Scene scene);
    static void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);
    static void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);

    // The scenes whose loads through this class are still to come, one entry per load, so that several
    // loads of one frame each pass. An entry goes when its scene becomes active or, if it never does (an
    // additive load, a scene without a name), when its load is complete: a permission never outlives
    // its load.
    static inline std::vector<int> permittedScenes_;
    // The scene the engine loads on launch, without this class, passes: given at class set-up and by
    // `Initialize`, taken by the first accepted change of the active scene.
    static inline bool launchPermission_ = true;
    static inline bool throwUnauthorizedSceneLoadErrors_ = false;
    static inline bool hasLoadedValidScene_ = false;
    static const Engine::StartupInitializer initializer_;
    static const Engine::ProcessStateReset resetForTests_;
};

}  // namespace Keld
