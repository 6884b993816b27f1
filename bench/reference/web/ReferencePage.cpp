// The yardsticks of the browser benchmarks, SDL2 + WebGL 2 built with the game's toolchain and driven by
// the browser's animation frames as the game is. By default the least a page does each frame: clear and
// swap. With `?pass` in its address, the full-screen pass of the native reference program instead: every
// pixel shaded once, the floor of a frame whose background covers the canvas. A software WebGL clears
// far faster than it shades, so the first says what a frame costs beyond the browser's own work and the
// second what a drawn frame could cost at the least.

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <memory>

#include "bench/reference/FullScreenPass.h"
#include "bench/reference/ReferenceWindow.h"

namespace {

SDL_Window* window = nullptr;
std::unique_ptr<FullScreenPass> pass;
long frames = 0;

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (pass) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        pass->Draw(width, height);
    } else {
        glClearColor(0.55f, 0.75f, 0.84f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    SDL_GL_SwapWindow(window);
    if (++frames == 1)
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
}

}  // namespace

int main() {
    const ReferenceWindow opened = OpenReferenceWindow("reference page", 540, 960, SDL_WINDOW_RESIZABLE);
    if (!opened) return 1;
    window = opened.window;
    const bool drawsPass = EM_ASM_INT({ return new URLSearchParams(location.search).has('pass') ? 1 : 0; });
    if (drawsPass) pass = std::make_unique<FullScreenPass>();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
