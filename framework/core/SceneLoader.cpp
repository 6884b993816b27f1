/*
 * Wraps the engine's scene loads so that each is announced before it starts and matched to the
 * active-scene change that follows. The load overloads funnel into four that call
 * `OnBeforeSceneLoad`, which adds a permission; `OnActiveSceneChanged` uses one up and publishes
 * the new scene's components. A change that finds no permission left did not come through this
 * class. `Initialize` must have subscribed to the engine's notification for any of this matching
 * to happen.
 */
#include "framework/core/SceneLoader.h"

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
    permissionsToLoadSceneGiven_ = 1;
    throwUnauthorizedSceneLoadErrors_ = false;
    hasLoadedValidScene_ = false;
}

void SceneLoader::Initialize() {
    // Lifts the count to at least 1 for the launch scene but keeps a higher one, so permissions
    // from loads already requested are not lost.
    if (permissionsToLoadSceneGiven_ < 1) permissionsToLoadSceneGiven_ = 1;
    Engine::SceneManager::ActiveSceneChanged().Add(&SceneLoader::OnActiveSceneChanged);
}

void SceneLoader::OnBeforeSceneLoad() {
    // Counted before the listeners and the engine call, so a change notified during either already
    // finds its permission. Two loads in a row take the count from 0 to 2, and their two changes
    // bring it back to 0.
    ++permissionsToLoadSceneGiven_;
    BeforeSceneLoadAction.Invoke();
}

void SceneLoader::OnActiveSceneChanged(Engine::Scene, Engine::Scene next) {
    // A nameless scene leaves everything untouched, including the permission, which stays for the
    // named scene that follows.
    if (next.Name().empty()) return;
    if (!hasLoadedValidScene_) {
        // Set before the raise, so a subscriber that reads `HasLoadedValidScene` sees true, and a
        // nested change cannot raise the event again.
        hasLoadedValidScene_ = true;
        LoadedFirstValidSceneAction.Invoke();
    }
    // The check comes before the decrement and the component search, so a rejected change never
    // reaches `LoadedSceneAction`, though the first-scene event may already have run.
    if (BeforeSceneLoadAction.HasSubscribers() && throwUnauthorizedSceneLoadErrors_ &&
        permissionsToLoadSceneGiven_ == 0) {
        throw std::logic_error(
            "Scene load detected that wasn't initialised through SceneLoader. Some components rely on its "
            "events. "
            "Please use SceneLoader.LoadScene instead of Corvane's Stagehand");
    }
    // With errors off or nobody listening, an unannounced change arrives here at 0; the guard
    // keeps the count from going negative, which would swallow a later permission.
    if (permissionsToLoadSceneGiven_ > 0) --permissionsToLoadSceneGiven_;
    std::vector<Engine::Behaviour*> components;
    for (Engine::GameObject* root : next.GetRootGameObjects()) {
        root->GetComponentsInChildren(components, true);
    }
    LoadedSceneAction.Invoke(components);
}

void SceneLoader::LoadScene(std::string_view sceneName, Engine::LoadSceneMode mode) {
    // Forwards without calling `OnBeforeSceneLoad`, since the target overload does; a second call
    // would leave a spare permission that lets an unannounced change pass.
    LoadScene(sceneName, Engine::LoadSceneParameters(mode));
}

void SceneLoader::LoadScene(std::string_view sceneName) {
    LoadScene(sceneName, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

Engine::Scene SceneLoader::LoadScene(std::string_view sceneName,
                                     const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    return Engine::SceneManager::LoadScene(sceneName, parameters);
}

void SceneLoader::LoadScene(int sceneBuildIndex, Engine::LoadSceneMode mode) {
    LoadScene(sceneBuildIndex, Engine::LoadSceneParameters(mode));
}

void SceneLoader::LoadScene(int sceneBuildIndex) {
    LoadScene(sceneBuildIndex, Engine::LoadSceneParameters(Engine::LoadSceneMode::Single));
}

Engine::Scene SceneLoader::LoadScene(int sceneBuildIndex, const Engine::LoadSceneParameters& parameters) {
    OnBeforeSceneLoad();
    return Engine::SceneManager::LoadScene(sceneBuildIndex, parameters);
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
    // The permission is given when the load is requested, not when it finishes, so it stays
    // counted while the operation runs.
    OnBeforeSceneLoad();
    return Engine::SceneManager::LoadSceneAsync(sceneBuildIndex, parameters);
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
    return Engine::SceneManager::LoadSceneAsync(sceneName, parameters);
}

}  // namespace Keld
