/*
 * Turns scene loads into events and tells loads requested here apart from others. The load
 * overloads funnel into four that take parameters; these raise the before-load event, ask the
 * engine, and record the handle of the scene it returns. The engine's notifications later use up
 * those records: an active-scene change checks for one and then publishes the scene's components,
 * while a completed load drops whatever record is left. Both sides share the static permission
 * list, so a request has to be recorded before its notifications arrive.
 */
#include "framework/core/SceneLoader.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Keld {

const Engine::StartupInitializer SceneLoader::initializer_{&SceneLoader::Initialize};
const Engine::ProcessStateReset SceneLoader::resetForTests_{&SceneLoader::ResetForTests};

void SceneLoader::ResetForTests() {
    BeforeSceneLoadAction.Clear();
    LoadedFirstValidSceneAction.Clear();
    LoadedSceneAction.Clear();
    permittedScenes_.clear();
    launchPermission_ = true;
    throwUnauthorizedSceneLoadErrors_ = false;
    hasLoadedValidScene_ = false;
}

// Subscribers, the error switch and the first-scene flag survive this, unlike in `ResetForTests`.
void SceneLoader::Initialize() {
    // A new engine: scenes of an earlier one will not load.
    permittedScenes_.clear();
    launchPermission_ = true;
    Engine::SceneManager::ActiveSceneChanged().Add(&SceneLoader::OnActiveSceneChanged);
    Engine::SceneManager::SceneLoaded().Add(&SceneLoader::OnSceneLoaded);
}

void SceneLoader::OnBeforeSceneLoad() {
    BeforeSceneLoadAction.Invoke();
}

void SceneLoader::Permit(Engine::Scene scene) {
    if (scene.IsValid()) permittedScenes_.push_back(scene.Handle());
}

void SceneLoader::OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
    // Removes one entry at most, so a second load with an equal handle keeps its own. With {7, 9}
    // recorded, completing 7 leaves {9}; if the active-scene change already took 7, nothing
    // happens.
    const auto it = std::find(permittedScenes_.begin(), permittedScenes_.end(), scene.Handle());
    if (it != permittedScenes_.end()) permittedScenes_.erase(it);
}

void SceneLoader::OnActiveSceneChanged(Engine::Scene, Engine::Scene next) {
    // An unnamed scene leaves the launch permission in place for the first named one.
    if (next.Name().empty()) return;
    if (!hasLoadedValidScene_) {
        // Set before the raise, so subscribers already read true and a nested scene change cannot
        // raise the event again. A scene rejected below still counts as the first.
        hasLoadedValidScene_ = true;
        LoadedFirstValidSceneAction.Invoke();
    }
    // Looked up only after the event above, because a subscriber that loads a scene grows the
    // vector and would invalidate the iterator.
    const auto permit = std::find(permittedScenes_.begin(), permittedScenes_.end(), next.Handle());
    const bool permitted = launchPermission_ || permit != permittedScenes_.end();
    // With no subscriber to the before-load event, an unannounced load passes even when errors are
    // enabled.
    if (BeforeSceneLoadAction.HasSubscribers() && throwUnauthorizedSceneLoadErrors_ && !permitted) {
        throw std::logic_error(
            "Scene load detected that wasn't initialised through SceneLoader. Some components rely on its "
            "events. "
            "Please use SceneLoader.LoadScene instead of Corvane's Stagehand");
    }
    // Spent even when the scene had its own entry, so it cannot excuse a later change.
    launchPermission_ = false;
    // Erased before the raise below, while the iterator is still valid: a subscriber may start
    // another load.
    if (permit != permittedScenes_.end()) permittedScenes_.erase(permit);
    std::vector<Engine::Behaviour*> components;
    for (Engine::GameObject* root : next.GetRootGameObjects()) {
        root->GetComponentsInChildren(components, true);
    }
    LoadedSceneAction.Invoke(components);
}

void SceneLoader::LoadScene(std::string_view sceneName, Engine::LoadSceneMode mode) {
    LoadScene(sceneName, Engine::LoadSceneParameters(mode));
}

void SceneLoader::LoadScene(std::string_view sceneName) {
    LoadScene(sceneName, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

Engine::Scene SceneLoader::LoadScene(std::string_view sceneName,
                                     const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    const Engine::Scene scene = Engine::SceneManager::LoadScene(sceneName, parameters);
    // The handle is known only once the engine has answered, so the permission follows the
    // request.
    Permit(scene);
    return scene;
}

void SceneLoader::LoadScene(int sceneBuildIndex, Engine::LoadSceneMode mode) {
    LoadScene(sceneBuildIndex, Engine::LoadSceneParameters(mode));
}

void SceneLoader::LoadScene(int sceneBuildIndex) {
    LoadScene(sceneBuildIndex, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

Engine::Scene SceneLoader::LoadScene(int sceneBuildIndex, const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    const Engine::Scene scene = Engine::SceneManager::LoadScene(sceneBuildIndex, parameters);
    Permit(scene);
    return scene;
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneBuildIndex,
                                                                    Engine::LoadSceneMode mode) {
    return LoadSceneAsync(sceneBuildIndex, Engine::LoadSceneParameters(mode));
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneBuildIndex) {
    return LoadSceneAsync(sceneBuildIndex, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(
    int sceneBuildIndex, const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneBuildIndex, parameters);
    // A refused load gives a null operation, which has no scene to ask for; the caller receives
    // that null.
    if (operation) Permit(operation->GetScene());
    return operation;
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view sceneName,
                                                                    Engine::LoadSceneMode mode) {
    return LoadSceneAsync(sceneName, Engine::LoadSceneParameters(mode));
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view sceneName) {
    return LoadSceneAsync(sceneName, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAsync(
    std::string_view sceneName, const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneName, parameters);
    if (operation) Permit(operation->GetScene());
    return operation;
}

}  // namespace Keld
