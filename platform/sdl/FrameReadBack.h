#pragma once

#include "platform/sdl/FrameImage.h"

namespace Engine {

/// Reads back the frame the default framebuffer holds, before the swap. Needs the GL context current.
class FrameReadBack {
public:
    /// Reads the `width` x `height` frame into `into`, opaque, top row first. A multisampled window is
    /// resolved first, so the image keeps the smooth edges the window shows.
    static void Read(int width, int height, FrameImage& into);
};

}  // namespace Engine
