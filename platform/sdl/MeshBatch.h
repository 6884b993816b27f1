#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

/// A corner of a mesh as the GPU draws it.
struct MeshVertex {
    float x, y, z;                      // world space
    std::array<std::uint8_t, 4> color;  // lit
};

/// Meshes copied in world space, indices already relative to the batch.
struct MeshBatch {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Appends one lit mesh: its corners, and its faces counted from its first corner.
    void Append(const std::vector<MeshVertex>& corners, const std::vector<std::uint32_t>& faces) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        const std::size_t first = indices.size();
        indices.resize(first + faces.size());
        std::uint32_t* out = indices.data() + first;
        for (const std::uint32_t f : faces) *out++ = f + base;
    }
};

}  // namespace Engine
