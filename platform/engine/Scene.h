#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
namespace Detail {
struct SceneData;
}

/// A value handle to a scene. It stays meaningful after the scene unloads: it still tells the name and
/// build index, and `IsLoaded` answers false. The engine remembers the latest few unloaded scenes;
/// the handle of one unloaded before them answers as an invalid handle does (empty name, build index -1),
/// though `IsValid` stays true. A default-constructed Scene is invalid.
class Scene {
public:
    Scene() = default;

    bool IsValid() const { return handle_ != 0; }
    /// May be empty. Empty for an invalid handle.
    const std::string& Name() const;
    /// -1 for scenes that are not in the build list and for invalid handles.
    int BuildIndex() const;
    /// True once its objects have been built and woken, until it unloads.
    bool IsLoaded() const;
    int Handle() const { return handle_; }

    std::size_t RootCount() const;
    /// Root objects in order; valid for the current frame.
    std::vector<GameObject*> GetRootGameObjects() const;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend struct Detail::SceneData;
    explicit Scene(int handle) : handle_(handle) {}

    int handle_ = 0;
};

}  // namespace Engine
