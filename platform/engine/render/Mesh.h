#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Bounds.h"

namespace Engine {

/// Triangle geometry in plain arrays, ready to hand to a GPU buffer as they are: one position and one
/// normal per vertex (and optionally one colour and one texture coordinate), three indices per triangle,
/// counter-clockwise seen from outside.
///
/// Meshes are shared between renderers (`std::shared_ptr<const Mesh>`), so an instantiated copy draws the
/// same geometry without copying it.
class Mesh {
public:
    Mesh() = default;
    /// `normals`, `colors` and `uvs` must be empty or as long as `vertices`; indices must name existing
    /// vertices and come in threes; otherwise std::invalid_argument. Vertex colours multiply the
    /// renderer's colour (a soft shadow: one disc whose alpha fades towards the rim). Texture coordinates
    /// place a renderer's texture: (0, 0) its bottom left corner, (1, 1) its top right.
    Mesh(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<std::uint32_t> indices,
         std::vector<Color> colors = {}, std::vector<Vector2> uvs = {});
    /// A mesh drawn as `drawn` but measured as `measured`: a coarser shape standing in for a finer one
    /// keeps the finer one's box, so what is measured by it (a piece's height, what is in view) stays
    /// the same to the bit. The box should hold every vertex of `drawn`.
    Mesh(const Mesh& drawn, const Bounds& measured);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vector2>& Uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }

    /// The box around every vertex, in the mesh's own space.
    const Bounds& LocalBounds() const { return bounds_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<std::uint32_t> indices_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    Bounds bounds_;
};

}  // namespace Engine
