#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/LoadSceneMode.h"
#include "platform/engine/LoadSceneParameters.h"
#include "platform/engine/Scene.h"

namespace Engine {

/// Loading scenes from the build list.
///
/// A load requested during a frame completes at the start of the next frame (asynchronous: a few frames
/// later), in request order. Completing a load: unload the other scenes (single mode), build the new
/// scene, wake its active objects in tree order, make it the active scene (single mode) and raise
/// `ActiveSceneChanged(previous, new)`, raise `SceneLoaded`; `Start` follows before its first `Update`.
/// An unknown build index or name is logged as an error and nothing is loaded.
///
/// Code that starts with the first named scene (it ignores scenes without a name) stays silent while
/// the build list's unnamed scenes are active, so the first time one becomes active before any named
/// scene has, a warning names its build index. Once only: a game that means to start unnamed hears it
/// once.
class SceneManager {
public:
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Returns the handle of the scene being loaded (invalid when the scene is unknown).
    static Scene LoadScene(int buildIndex, const LoadSceneParameters& parameters);
    static Scene LoadScene(std::string_view name, const LoadSceneParameters& parameters);

    /// Null when the scene is unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          const LoadSceneParameters& parameters);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          const LoadSceneParameters& parameters);

    /// Creates an empty, running scene (additive, not in the build list).
    static Scene CreateScene(std::string name);

    static Scene GetActiveScene();
    /// Makes a loaded scene the active one (where new objects go) and raises `ActiveSceneChanged`.
    static bool SetActiveScene(Scene scene);
    /// Loaded scenes, not counting the persistent one.
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static int SceneCountInBuildSettings();

    /// (previous active scene, new active scene). The previous one may already have unloaded.
    static CallbackList<Scene, Scene>& ActiveSceneChanged();
    static CallbackList<Scene, LoadSceneMode>& SceneLoaded();
    static CallbackList<Scene>& SceneUnloaded();
};

}  // namespace Engine
