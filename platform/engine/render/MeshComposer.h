#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Mesh.h"

namespace Engine {

/// Builds one mesh out of pieces: other meshes placed and coloured, and loose triangles. A piece made of
/// several parts then draws and measures as one renderer, each part keeping its colour per vertex.
class MeshComposer {
public:
    /// Adds a vertex coloured `color` and answers its index. The normal may be left zero and filled by
    /// `SmoothNormals`.
    std::uint32_t AddVertex(const Vector3& position, const Color& color = Color::White(),
                            const Vector3& normal = Vector3::Zero());
    /// Adds the triangle a, b, c, wound so that it faces `outside` (the side it is drawn from).
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outside);
    /// Adds `mesh` at world = position + rotation * (scale * local), its vertices coloured `color`
    /// (times their own colours when it has them).
    void Append(const Mesh& mesh, const Vector3& position,
                const Quaternion& rotation = Quaternion::Identity(), const Vector3& scale = Vector3::One(),
                const Color& color = Color::White());
    /// Sets the normal of every vertex added since `first` to the area-weighted mean of its triangles'
    /// (shared vertices shade smoothly across the triangles that meet there).
    void SmoothNormals(std::uint32_t first = 0);
    /// Scales and moves every vertex in y so that the whole spans exactly `height`, centred on y = 0
    /// (unit: world units). Does nothing to an empty or flat composition.
    void FitHeight(float height);

    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
    /// The composed mesh; the composer may be reused after `Clear`.
    std::shared_ptr<const Mesh> Build() const;
    void Clear();

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace Engine
