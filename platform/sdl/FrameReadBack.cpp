#include "platform/sdl/FrameReadBack.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace Engine {

void FrameReadBack::Read(int width, int height, FrameImage& into) {
    const int w = width, h = height;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    into.width = w;
    into.height = h;
    into.rgba.resize(row * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading a multisampled window straight back gives some drivers' single sample per pixel (Mesa's
    // do), so a screenshot would lose the smooth edges the window shows: the samples are resolved into a
    // plain buffer of the window's own format first. Should the driver refuse that, the window is read as
    // it is.
    GLint sampleBuffers = 0, alphaBits = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    GLuint resolved = 0, colour = 0;
    if (sampleBuffers > 0) {
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() == GL_NO_ERROR) glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    if (resolved) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &colour);
    }
    // GL reads bottom row first; images keep the top row first. Turned over in place: a second copy
    // of the frame would be most of what a screenshot adds to the peak memory.
    for (int y = 0; y < h / 2; ++y) {
        const auto top = into.rgba.begin() + static_cast<std::ptrdiff_t>(row * y);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row),
                         into.rgba.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)));
    }
    // The default framebuffer may carry no alpha; a captured frame is opaque.
    for (std::size_t i = 3; i < into.rgba.size(); i += 4) into.rgba[i] = 255;
}

}  // namespace Engine
