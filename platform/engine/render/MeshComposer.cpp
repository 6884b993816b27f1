/*
 * Gathers pieces into parallel position, normal and colour buffers: one index names the same
 * vertex in all three, so each addition must extend them together. AddVertex and AddTriangle, or
 * Append, fill them; SmoothNormals and FitHeight then rework the result. Build leaves the buffers
 * intact, so without Clear the next mesh contains the earlier pieces too.
 */
#include "platform/engine/render/MeshComposer.h"

#include <algorithm>
#include <limits>

namespace Engine {

std::uint32_t MeshComposer::AddVertex(const Vector3& position, const Color& color, const Vector3& normal) {
    vertices_.push_back(position);
    normals_.push_back(normal);
    colors_.push_back(color);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshComposer::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outside) {
    // With a at the origin, b = (1,0,0) and c = (0,0,1), the cross product is (0,-1,0); for an
    // upward `outside` the dot product is -1, so b and c swap.
    const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    if (Vector3::Dot(n, outside) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshComposer::Append(const Mesh& mesh, const Vector3& position, const Quaternion& rotation,
                          const Vector3& scale, const Color& color) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    // Normals scale inversely to stay perpendicular: under scale (2,1,1), normal (1,1,0) becomes
    // (0.5,1,0) before normalizing. A zero scale maps to 0 to avoid division by zero.
    const Vector3 inverse{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                          scale.z != 0 ? 1 / scale.z : 0};
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& c = mesh.Colors();
    for (std::size_t i = 0; i < v.size(); ++i) {
        vertices_.push_back(position + rotation * Vector3::Scale(scale, v[i]));
        normals_.push_back(i < n.size() ? (rotation * Vector3::Scale(inverse, n[i])).Normalized()
                                        : Vector3::Up());
        colors_.push_back(i < c.size() ? color * c[i] : color);
    }
    // The mesh's indices count from its own first vertex, so they shift past those already here.
    for (std::uint32_t index : mesh.Indices()) indices_.push_back(first + index);
}

void MeshComposer::SmoothNormals(std::uint32_t first) {
    for (std::size_t i = first; i < normals_.size(); ++i) normals_[i] = Vector3::Zero();
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Left unnormalized, since its length is twice the triangle's area and supplies the
        // weighting.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        for (std::uint32_t k : {a, b, c}) {
            if (k >= first) normals_[k] += n;
        }
    }
    for (std::size_t i = first; i < normals_.size(); ++i) {
        // Unused vertices, or those whose triangles cancel out, point up.
        normals_[i] = normals_[i].Magnitude() > 0 ? normals_[i].Normalized() : Vector3::Up();
    }
}

void MeshComposer::FitHeight(float height) {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const Vector3& v : vertices_) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    if (vertices_.empty() || high <= low) return;
    // Heights 1 to 3 fitted to 4 give s = 2 and mid = 2, hence -2 to 2.
    const float s = height / (high - low), mid = 0.5f * (low + high);
    for (Vector3& v : vertices_) v.y = (v.y - mid) * s;
    // Normals of a surface stretched by s in y lean by 1/s.
    for (Vector3& n : normals_) {
        if (n.Magnitude() > 0) n = Vector3(n.x, n.y / s, n.z).Normalized();
    }
}

std::shared_ptr<const Mesh> MeshComposer::Build() const {
    return std::make_shared<const Mesh>(vertices_, normals_, indices_, colors_);
}

void MeshComposer::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    indices_.clear();
}

}  // namespace Engine
