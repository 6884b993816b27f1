#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/TransformObserver.h"
#include "platform/sdl/MeshBatch.h"
#include "platform/sdl/WorldPose.h"

namespace Engine {

class Canvas;
class GameObject;
class Mesh;
class MeshRenderer;
namespace Detail {
struct RuntimeState;
struct SceneData;
}  // namespace Detail

/// The scene as the last frames found it: every active object in hierarchy order (from the loaded scenes'
/// roots down, children after their parent) with its world pose, the enabled MeshRenderers with a mesh
/// on them in the order the walk meets them (the see-through batch blends in that order), and the root
/// canvases. A tall stack is a thousand objects whose components and inactive children are scattered
/// over the heap; finding them again every frame was most of what drawing it cost on this thread.
///
/// Found again whenever the runtime's structure version moves (objects made, destroyed, activated,
/// moved to another parent or sibling place; components added, destroyed, enabled or disabled, a
/// mesh swapped; scenes loaded or unloaded). Between those, as the world observer of the transforms it
/// is told which ones moved, and works out again the poses of those and of everything under them.
/// Main thread only.
struct SceneCache final : Detail::TransformObserver {
    static constexpr std::uint32_t None = UINT32_MAX;
    struct Node {
        Transform* transform;
        std::uint32_t parent;  // node index, None for a root
        std::uint32_t end;     // one past the last node under this one
        WorldPose world;
    };
    struct Record {
        std::uint32_t node;
        const MeshRenderer* renderer;
        const Mesh* mesh;  // the renderer's; a swap changes the structure version
        int backdrop;      // its backdrop order, -1 for none; a change changes the structure version
    };

    const Detail::RuntimeState* state = nullptr;
    std::uint64_t serial = 0, version = 0;
    std::vector<Node> nodes;
    std::vector<Record> records;
    std::vector<Canvas*> canvases;         // root canvases, in walk order
    std::vector<std::uint32_t> backdrops;  // records of the backdrop, back to front
    /// What lighting a record made last time, kept while what it was made from stays the same: most of
    /// a frame's meshes (the room, the plate, the settled stack) neither move nor change colour, and the
    /// view seldom turns (the light turns with it).
    struct Lit {
        const MeshRenderer* renderer = nullptr;
        std::shared_ptr<const Mesh> mesh;  // held, so an equal pointer is the same mesh
        WorldPose pose;
        Color color;
        Quaternion view;
        bool seeThrough = false;
        /// Whether `mesh` is a closed convex shape, worked out for a backdrop's mesh (see SkyBackground).
        const Mesh* convexChecked = nullptr;
        bool convex = false;
        std::uint64_t stamp = 0;  // one for each time it was lit
        int steadyFrames = 0;     // drawn since, up to GlRenderer::SteadyFrames
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> faces;  // counted from its first vertex
    };
    std::vector<Lit> lit;  // by record
    std::vector<Lit> spare;
    std::vector<std::pair<const MeshRenderer*, std::uint32_t>> byRenderer;
    // Nodes whose transforms changed since the poses were last brought up to date. Kept within the
    // capacity reserved when the scene was found, so that taking note never allocates: past it every
    // pose is worked out again instead.
    std::vector<std::uint32_t> moved;
    bool allMoved = false;

    SceneCache() = default;
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;
    ~SceneCache();

    void TransformChanged(Transform& transform) override;
    /// Finds the scene again from the runtime's loaded scenes and persistent scene.
    void Find(Detail::RuntimeState& s);
    /// Works out again the poses of the transforms that moved and of everything under them.
    void PlaceMoved();

private:
    void Collect(GameObject& object, std::uint32_t parent);
    void Place(std::uint32_t i);
};

}  // namespace Engine
