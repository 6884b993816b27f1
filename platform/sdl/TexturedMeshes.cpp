/*
 * Gathers a frame's textured meshes on the CPU as one flat list of lit triangle corners, then
 * draws it from a single vertex buffer. Each mesh that yields faces adds its corners and a range
 * naming its texture. Uploading picks the buffer that drawing then binds, so it has to come
 * between the last addition and the draw.
 */
#include "platform/sdl/TexturedMeshes.h"

#include <GLES3/gl3.h>

#include "platform/engine/render/Mesh.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/MeshLighting.h"

namespace Engine {

TexturedMeshes::TexturedMeshes() {
    for (GlVertexBuffers& buffers : buffers_) buffers.Make(GlVertexBuffers::Layout::TexturedMesh);
}

void TexturedMeshes::Clear() {
    vertices_.clear();
    draws_.clear();
}

void TexturedMeshes::Add(MeshLighting& lighting, const Mesh& mesh, const WorldPose& pose, const Color& color,
                         unsigned texture) {
    // Scratch lists, refilled for each mesh; their capacity is kept between calls.
    lit_.clear();
    faces_.clear();
    sources_.clear();
    lighting.Light(mesh.Vertices(), mesh.Normals(), mesh.Indices(), pose, color, mesh.Colors(), lit_, faces_,
                   &sources_);
    if (faces_.empty()) return;
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const std::vector<Vector2>& uvs = mesh.Uvs();
    // Unindexed: a few quads each, where an index buffer per texture would cost more than it saves.
    for (const std::uint32_t f : faces_) {
        const MeshVertex& c = lit_[f];
        // Lighting can emit its own vertices, so `sources_` leads back to the mesh vertex whose
        // coordinate applies. V is flipped: 0.25 becomes 0.75.
        const Vector2 uv = uvs[sources_[f]];
        vertices_.push_back({c.x, c.y, c.z, c.color, uv.x, 1.0f - uv.y});
    }
    // With 12 vertices already held, a mesh of two triangles gets first 12, count 6.
    draws_.push_back({texture, first, static_cast<std::uint32_t>(vertices_.size()) - first});
}

int TexturedMeshes::Upload() {
    if (vertices_.empty()) return 0;
    // Moves on before writing (0, 1, 2, 0), so the buffer the previous frame drew from is not
    // overwritten.
    turn_ = (turn_ + 1) % Ring;
    buffers_[turn_].UploadVertices(vertices_.data(), vertices_.size() * sizeof(TexturedVertex));
    return static_cast<int>(vertices_.size());
}

int TexturedMeshes::Draw(const GlShaders& shaders, const float* viewProjection) const {
    if (draws_.empty()) return 0;
    buffers_[turn_].Bind();
    glUseProgram(shaders.texturedMesh);
    glUniformMatrix4fv(shaders.texturedMeshViewProjection, 1, GL_FALSE, viewProjection);
    glUniform1i(shaders.texturedMeshTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is written even where a texel is transparent, so the order of adding matters where
    // meshes overlap.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& item : draws_) {
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return static_cast<int>(draws_.size());
}

}  // namespace Engine
