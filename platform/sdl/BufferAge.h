#pragma once

namespace Engine {

/// How many frames ago the current window's back buffer was drawn, where the driver tells
/// (EGL_EXT_buffer_age): 1 for the frame just before, 0 when its contents are undefined. Needs the GL
/// context current.
class BufferAge {
public:
    /// The back buffer's age, or -1 when the driver does not tell (no EGL surface, no extension, a browser).
    static int Query();
};

}  // namespace Engine
