#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/MeshBatch.h"

namespace Engine {

/// A vertex array with buffers of its own on the GPU, laid out for mesh corners (indexed), textured mesh
/// corners or UI corners.
/// Storage grows only when an upload does not fit, so uploads no bigger than the last allocate nothing.
/// Needs the renderer's GL context current from `Make` until it is destroyed.
class GlVertexBuffers {
public:
    enum class Layout { Mesh, Ui, TexturedMesh };

    GlVertexBuffers() = default;
    ~GlVertexBuffers();
    GlVertexBuffers(const GlVertexBuffers&) = delete;
    GlVertexBuffers& operator=(const GlVertexBuffers&) = delete;

    /// Makes the buffers and sets the attributes of `layout`.
    void Make(Layout layout);
    /// Binds the vertex array and uploads `batch`. Indices go as 16 bits wherever the batch's vertices
    /// allow: half the bytes (in a browser every byte is copied to another process) and half the index
    /// reads. `scratch` holds the 16-bit copy.
    void Upload(const MeshBatch& batch, std::vector<std::uint16_t>& scratch);
    /// Binds the vertex array and uploads `bytes` of vertices.
    void UploadVertices(const void* data, std::size_t bytes);
    void Bind() const;
    /// Binds the vertex array and draws `count` indices of the last upload as triangles.
    void DrawIndexed(std::size_t count) const;

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboSize_ = 0, iboSize_ = 0;
    bool shortIndices_ = false;
};

}  // namespace Engine
