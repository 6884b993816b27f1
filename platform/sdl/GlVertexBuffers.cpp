/*
 * Owns a vertex array with its vertex buffer, plus an index buffer for the mesh layout, and
 * refills them with new data. Make creates the objects and records the attribute layout once;
 * later uploads replace only buffer contents and leave that layout alone. Upload also picks the
 * index width and remembers it for DrawIndexed, so a draw relies on the mesh upload before it.
 */
#include "platform/sdl/GlVertexBuffers.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "platform/sdl/TexturedMeshes.h"
#include "platform/sdl/UiVertex.h"

namespace Engine {

namespace {

/// Uploads `bytes` into `buffer`, growing its storage only when it is too small.
void UploadBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The element array binding belongs to the bound vertex array, so callers bind theirs first;
    // otherwise the index buffer would attach to whichever array was current.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // At least doubling keeps slowly growing data from reallocating each time: from 1000
        // bytes, an upload of 1200 allocates 2000, and one of 5000 allocates 5000. The old
        // contents are dropped, and the upload then writes from offset 0.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlVertexBuffers::~GlVertexBuffers() {
    // Zero means Make never ran, so there is nothing to delete and no GL call is made.
    if (!vao_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GlVertexBuffers::Make(Layout layout) {
    const bool indexed = layout == Layout::Mesh;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    if (indexed) glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (layout == Layout::Mesh) {
        constexpr GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        // This call captures the buffer bound to GL_ARRAY_BUFFER, so vbo_ must be bound before it.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, x)));
        glEnableVertexAttribArray(1);
        // Normalised: a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    } else if (layout == Layout::TexturedMesh) {
        constexpr GLsizei stride = sizeof(TexturedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(TexturedVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(TexturedVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(TexturedVertex, u)));
    } else {
        constexpr GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, x)));
        // Texture coordinates take location 1 and colour 2 here, the reverse of the textured mesh
        // layout, so a shader has to match its layout.
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, scale)));
    }
    glBindVertexArray(0);
}

void GlVertexBuffers::Upload(const MeshBatch& batch, std::vector<std::uint16_t>& scratch) {
    glBindVertexArray(vao_);
    UploadBuffer(GL_ARRAY_BUFFER, vbo_, vboSize_, batch.vertices.data(),
                 batch.vertices.size() * sizeof(MeshVertex));
    // 0xFFFF itself restarts the primitive in WebGL 2.
    if (batch.vertices.size() > 0xFFFF) {
        // Starts at 65536 vertices, whose last index is 65535; a batch of 65535 ends at 65534 and
        // still fits the short form.
        shortIndices_ = false;
        UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_, iboSize_, batch.indices.data(),
                     batch.indices.size() * sizeof(std::uint32_t));
        return;
    }
    shortIndices_ = true;
    // Narrowing loses nothing as long as each index is below the vertex count.
    scratch.assign(batch.indices.begin(), batch.indices.end());
    UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_, iboSize_, scratch.data(),
                 scratch.size() * sizeof(std::uint16_t));
}

void GlVertexBuffers::UploadVertices(const void* data, std::size_t bytes) {
    glBindVertexArray(vao_);
    UploadBuffer(GL_ARRAY_BUFFER, vbo_, vboSize_, data, bytes);
}

void GlVertexBuffers::Bind() const {
    glBindVertexArray(vao_);
}

void GlVertexBuffers::DrawIndexed(std::size_t count) const {
    glBindVertexArray(vao_);
    // The null pointer is a byte offset into the vertex array's own index buffer: drawing starts
    // at its first index.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count),
                   shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
}

}  // namespace Engine
