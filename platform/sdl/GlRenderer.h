#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/sdl/GlyphAtlas.h"

namespace Engine {

class Runtime;

/// Draws a frame with OpenGL ES 3.0 on the current context: the camera's background gradient, the
/// meshes of every loaded scene, then the UI. Owned by the window backend; needs its context current.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws everything into the default framebuffer of `width` x `height` pixels.
    void Draw(Runtime& runtime, int width, int height);
    /// The font atlas, or null when no font was found (text is then not drawn).
    const GlyphAtlas* Atlas() const { return atlas_.get(); }

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace Engine
