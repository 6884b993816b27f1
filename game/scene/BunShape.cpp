/*
 * Chooses the mesh and the seeds on enable by whether the copy constructor made this component.
 */
#include "game/scene/BunShape.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"

void BunShape::OnEnable() {
    if (auto* renderer = GetComponent<Engine::MeshRenderer>()) {
        renderer->SetMesh(isCopy_ ? settings_.topMesh : settings_.bottomMesh);
    }
    if (Engine::GameObject* seeds = settings_.seeds.Get()) seeds->SetActive(isCopy_);
}

void BunShape::RemapReferences(const Engine::CloneMap& map) {
    // Without this, a copy would switch the seeds of the bun it was copied from.
    map.Remap(settings_.seeds);
}
