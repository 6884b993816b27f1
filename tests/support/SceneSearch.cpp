/*
 * Finds an object by name in the active scene, walking each root's tree depth first. A parent is
 * tested before its children, so among equal names the first one met is returned, and null when
 * none matches.
 */
#include "tests/support/SceneSearch.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace TestSupport {

Engine::GameObject* FindNamed(Engine::GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (Engine::GameObject* found = FindNamed(object.ChildAt(i), name)) return found;
    }
    return nullptr;
}

Engine::GameObject* FindNamed(std::string_view name) {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (Engine::GameObject* found = FindNamed(*root, name)) return found;
    }
    return nullptr;
}

}  // namespace TestSupport
