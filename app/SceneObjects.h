#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

/// The first component of type T anywhere in `scene` (inactive objects included), in tree order; null
/// when there is none. Valid for the current frame.
template <class T>
T* FindInScene(const Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}
