#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/sdl/GlVertexBuffers.h"
#include "platform/sdl/MeshBatch.h"
#include "platform/sdl/WorldPose.h"

namespace Engine {

class GlShaders;
class Mesh;
class MeshLighting;

/// A corner of a textured mesh as the GPU draws it: world space, lit, with its texture coordinate.
struct TexturedVertex {
    float x, y, z;
    std::array<std::uint8_t, 4> color;
    float u, v;
};

/// The frame's textured meshes, lit as the others are and drawn after them, one draw call each with its
/// own texture, blended by the texture's alpha. Streamed every frame into the next of a few buffers used
/// in turn. A frame is `Clear`, any number of `Add` calls, `Upload`, `Draw`. Needs the renderer's GL
/// context current from construction to destruction.
class TexturedMeshes {
public:
    TexturedMeshes();

    void Clear();
    /// Places and lights `mesh` (which has texture coordinates) by `pose`, tinted `color`, to be drawn
    /// with `texture`.
    void Add(MeshLighting& lighting, const Mesh& mesh, const WorldPose& pose, const Color& color,
             unsigned texture);
    bool Empty() const { return draws_.empty(); }
    /// The vertices uploaded.
    int Upload();
    /// Draws them with `viewProjection` (a column-major 4x4 matrix). The draw calls issued.
    int Draw(const GlShaders& shaders, const float* viewProjection) const;

private:
    static constexpr std::size_t Ring = 3;
    struct Item {
        unsigned texture;
        std::uint32_t first, count;
    };
    std::vector<TexturedVertex> vertices_;
    std::vector<Item> draws_;
    std::array<GlVertexBuffers, Ring> buffers_;
    std::size_t turn_ = 0;
    std::vector<MeshVertex> lit_;
    std::vector<std::uint32_t> faces_, sources_;
};

}  // namespace Engine
