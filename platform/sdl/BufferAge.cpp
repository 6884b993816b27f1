#include "platform/sdl/BufferAge.h"

#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#endif

namespace Engine {

int BufferAge::Query() {
#if defined(__EMSCRIPTEN__)
    // A page's canvas is cleared after each frame it shows (its drawing buffer is not preserved).
    return -1;
#else
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return -1;
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE) return -1;
    // Asked once per display: the extension string does not change.
    static EGLDisplay asked = EGL_NO_DISPLAY;
    static bool tells = false;
    if (asked != display) {
        asked = display;
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        tells = extensions && std::strstr(extensions, "EGL_EXT_buffer_age");
    }
    EGLint age = 0;
    if (!tells || !eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age)) return -1;
    return age;
#endif
}

}  // namespace Engine
