#include "platform/engine/render/MeshRenderer.h"

#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, const Color& color)
    : mesh_(std::move(mesh)), color_(color) {}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    if (Runtime::Exists()) Detail::CurrentState().MarkStructureChanged();
}

void MeshRenderer::SetBackdropOrder(int order) {
    order = order < 0 ? -1 : order;
    if (order == backdropOrder_) return;
    backdropOrder_ = order;
    if (Runtime::Exists()) Detail::CurrentState().MarkStructureChanged();
}

Bounds MeshRenderer::Bounds() const {
    const Transform& t = GetTransform();
    if (!mesh_ || mesh_->Vertices().empty()) return Engine::Bounds(t.Position(), Vector3::Zero());
    // The box around the eight transformed corners of the local box: cheap, never too small, and a
    // little loose for rotated meshes that do not fill their local box.
    const Engine::Bounds& local = mesh_->LocalBounds();
    const Vector3 lo = local.Min();
    const Vector3 hi = local.Max();
    Engine::Bounds world(t.TransformPoint(lo), Vector3::Zero());
    for (int k = 1; k < 8; ++k) {
        const Vector3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        world.Encapsulate(t.TransformPoint(corner));
    }
    return world;
}

}  // namespace Engine
