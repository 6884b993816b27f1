/*
 * Answers questions about a scene by looking its handle number up in the running engine's state on
 * each call, so a handle holds no pointer that could dangle. Handle zero, no running engine or a
 * failed lookup gives the fallback answers: empty name, -1, false or no objects.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {
const Detail::SceneData* Data(int handle) {
    if (handle == 0 || !Runtime::Exists()) return nullptr;
    return Detail::CurrentState().Find(handle);
}
// Outlives every call because `Name()` returns a reference.
const std::string emptyName;
}  // namespace

const std::string& Scene::Name() const {
    const auto* d = Data(handle_);
    return d ? d->name : emptyName;
}

int Scene::BuildIndex() const {
    const auto* d = Data(handle_);
    return d ? d->buildIndex : -1;
}

bool Scene::IsLoaded() const {
    const auto* d = Data(handle_);
    return d && d->loaded;
}

std::size_t Scene::RootCount() const {
    const auto* d = Data(handle_);
    return d ? d->roots.size() : 0;
}

// Appends; what `out` already holds stays.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    if (const auto* d = Data(handle_)) {
        for (const auto& r : d->roots) out.push_back(r.get());
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

}  // namespace Engine
