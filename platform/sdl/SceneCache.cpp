#include "platform/sdl/SceneCache.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"

namespace Engine {

SceneCache::~SceneCache() {
    if (Detail::TransformObservers::World() == this) Detail::TransformObservers::SetWorld(nullptr);
}

void SceneCache::TransformChanged(Transform& transform) {
    const std::uint32_t slot = Detail::TransformObservers::Slot(transform);
    // A transform not among the nodes (inactive, or new since) has a slot of another node, or none.
    if (slot >= nodes.size() || nodes[slot].transform != &transform || allMoved) return;
    if (moved.size() == moved.capacity()) {
        allMoved = true;
        moved.clear();
        return;
    }
    moved.push_back(slot);
}

void SceneCache::Find(Detail::RuntimeState& s) {
    state = &s;
    serial = s.serial;
    version = s.structureVersion;
    nodes.clear();
    records.clear();
    canvases.clear();
    backdrops.clear();
    auto collect = [&](Detail::SceneData* scene) {
        if (!scene || !scene->loaded) return;
        for (const auto& root : scene->roots) Collect(*root, None);
    };
    for (Detail::SceneData* scene : s.loadedOrder) collect(scene);
    collect(s.persistent);
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        if (records[i].backdrop >= 0) backdrops.push_back(i);
    }
    // Each renderer found again takes what was lit for it; whether that still holds is checked
    // when it is drawn.
    byRenderer.clear();
    for (std::uint32_t i = 0; i < lit.size(); ++i) byRenderer.emplace_back(lit[i].renderer, i);
    std::sort(byRenderer.begin(), byRenderer.end());
    spare.swap(lit);
    lit.resize(records.size());
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const auto found = std::lower_bound(byRenderer.begin(), byRenderer.end(),
                                            std::make_pair(records[i].renderer, std::uint32_t{0}));
        if (found != byRenderer.end() && found->first == records[i].renderer) {
            std::swap(lit[i], spare[found->second]);
        } else {
            lit[i].mesh.reset();
        }
        lit[i].renderer = records[i].renderer;
    }
    spare.clear();
    std::sort(backdrops.begin(), backdrops.end(), [&](std::uint32_t a, std::uint32_t b) {
        return records[a].backdrop != records[b].backdrop ? records[a].backdrop < records[b].backdrop : a < b;
    });
    moved.clear();
    moved.reserve(2 * nodes.size() + 64);
    allMoved = false;
    for (std::uint32_t i = 0; i < nodes.size(); ++i) Place(i);
}

// Walked from the roots down, an object is active in the hierarchy exactly when it is active itself:
// an inactive parent's subtree is never entered.
void SceneCache::Collect(GameObject& object, std::uint32_t parent) {
    if (!object.ActiveSelf()) return;
    const auto index = static_cast<std::uint32_t>(nodes.size());
    Transform& t = object.GetTransform();
    Detail::TransformObservers::SetSlot(t, index);
    nodes.push_back({&t, parent, 0, {}});
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsEnabled()) continue;
        // Both classes are final, so comparing the exact type answers what a cast would.
        const std::type_info& type = typeid(c);
        if (type == typeid(MeshRenderer)) {
            const auto& r = static_cast<const MeshRenderer&>(c);
            if (const Mesh* mesh = r.GetMesh().get()) records.push_back({index, &r, mesh, r.BackdropOrder()});
        } else if (type == typeid(Canvas)) {
            auto& canvas = static_cast<Canvas&>(c);
            if (canvas.IsRootCanvas()) canvases.push_back(&canvas);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.ChildAt(i), index);
    nodes[index].end = static_cast<std::uint32_t>(nodes.size());
}

// The world pose from the parent's, by the same arithmetic Transform uses; parents come first.
void SceneCache::Place(std::uint32_t i) {
    Node& n = nodes[i];
    const Transform& t = *n.transform;
    WorldPose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    if (n.parent != None) {
        const WorldPose& p = nodes[n.parent].world;
        pose.position = p.position + p.rotation * Vector3::Scale(p.scale, pose.position);
        pose.rotation = p.rotation * pose.rotation;
        pose.scale = Vector3::Scale(p.scale, pose.scale);
    }
    n.world = pose;
}

void SceneCache::PlaceMoved() {
    if (allMoved) {
        for (std::uint32_t i = 0; i < nodes.size(); ++i) Place(i);
    } else if (!moved.empty()) {
        // In hierarchy order a node's subtree is the run of nodes up to its end, so a moved node
        // inside a run already placed is covered by it.
        std::sort(moved.begin(), moved.end());
        std::uint32_t placedUpTo = 0;
        for (const std::uint32_t first : moved) {
            if (first < placedUpTo) continue;
            placedUpTo = nodes[first].end;
            for (std::uint32_t i = first; i < placedUpTo; ++i) Place(i);
        }
    }
    moved.clear();
    allMoved = false;
}

}  // namespace Engine
