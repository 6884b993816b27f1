// The drawing yardstick: the least a program pays each frame when its background covers the screen, as
// the game's does. Every frame clears depth and draws one triangle over the whole window with a colour
// gradient interpolated from its corners, so every pixel is shaded exactly once, then submits the frame.
//
//   full_screen_pass [--frames N] [--screenshot FILE] [--width W] [--height H]
//
// With the same frame count and window size as the game's `--frames N --screenshot FILE` run it gives
// the floor for that run: start-up, N frames and, with `--screenshot`, the last frame read back and
// written (as a binary PPM: no image library, the read-back is the cost that matters).

#include "bench/reference/FullScreenPass.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/reference/ReferenceWindow.h"

namespace {

bool WritePpm(const char* file, int w, int h) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::FILE* out = std::fopen(file, "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) std::fwrite(&rgba[(static_cast<std::size_t>(y) * w + x) * 4], 1, 3, out);
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 1;
    int width = 540, height = 960;
    const char* screenshot = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--frames") {
            frames = std::max(1L, std::strtol(argv[i + 1], nullptr, 10));
        } else if (option == "--width") {
            width = std::atoi(argv[i + 1]);
        } else if (option == "--height") {
            height = std::atoi(argv[i + 1]);
        } else if (option == "--screenshot") {
            screenshot = argv[i + 1];
        } else {
            std::fprintf(stderr, "full screen pass: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const ReferenceWindow opened = OpenReferenceWindow("full screen pass", width, height);
    if (!opened) return 1;
    SDL_Window* window = opened.window;
    SDL_GL_SetSwapInterval(0);
    int w = width, h = height;
    SDL_GL_GetDrawableSize(window, &w, &h);
    bool ok = true;
    try {
        const FullScreenPass pass;
        for (long frame = 1; frame <= frames; ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            pass.Draw(w, h);
            if (frame == frames && screenshot) ok = WritePpm(screenshot, w, h);
            SDL_GL_SwapWindow(window);
        }
        glFinish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ok = false;
    }
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok ? 0 : 1;
}
