#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace Engine {
class GameObject;
}

namespace Engine::Detail {

/// Engine-internal: one scene's record and its root objects. Records outlive their scene's unload so
/// old handles still answer their name, for the latest few unloaded scenes (RuntimeState).
struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    /// Hooks run for objects of a live scene; not while it is being built, nor for template holders.
    bool live = false;
    bool persistent = false;
    std::vector<std::unique_ptr<GameObject>> roots;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(const GameObject& object);
    static void AssignScene(GameObject& object, SceneData* scene);
    /// The handle of `scene` (null: the invalid handle).
    static Scene HandleOf(const SceneData* scene) { return Scene(scene ? scene->handle : 0); }
};

}  // namespace Engine::Detail
