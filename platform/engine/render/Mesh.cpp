/*
 * Takes over the vertex arrays, checks that they fit together and measures the box around them
 * once, at construction.
 */
#include "platform/engine/render/Mesh.h"

#include <stdexcept>
#include <utility>

namespace Engine {

Mesh::Mesh(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<std::uint32_t> indices,
           std::vector<Color> colors, std::vector<Vector2> uvs)
    : vertices_(std::move(vertices)),
      normals_(std::move(normals)),
      indices_(std::move(indices)),
      colors_(std::move(colors)),
      uvs_(std::move(uvs)) {
    // The checks read the members, because the parameters have already been moved from.
    if (!normals_.empty() && normals_.size() != vertices_.size())
        throw std::invalid_argument("a mesh needs one normal per vertex");
    if (!colors_.empty() && colors_.size() != vertices_.size())
        throw std::invalid_argument("a mesh needs one colour per vertex");
    if (!uvs_.empty() && uvs_.size() != vertices_.size())
        throw std::invalid_argument("a mesh needs one texture coordinate per vertex");
    if (indices_.size() % 3 != 0) throw std::invalid_argument("mesh indices must come in threes");
    for (std::uint32_t i : indices_) {
        if (i >= vertices_.size()) throw std::invalid_argument("a mesh index names a missing vertex");
    }
    if (vertices_.empty()) return;
    // Starts at the first vertex, not the origin, so a mesh lying away from the origin gets a
    // tight box.
    bounds_ = Bounds(vertices_[0], Vector3::Zero());
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

// Copies the arrays and the box of `drawn`, so the measured box has to be set afterwards.
Mesh::Mesh(const Mesh& drawn, const Bounds& measured) : Mesh(drawn) {
    bounds_ = measured;
}

}  // namespace Engine
