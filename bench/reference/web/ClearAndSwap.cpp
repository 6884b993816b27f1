// The yardstick of the browser benchmarks: the least an SDL2 + WebGL 2 page built with the game's
// toolchain does each frame (clear, swap), driven by the browser's animation frames as the game is.

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Window* window = nullptr;
long frames = 0;

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.55f, 0.75f, 0.84f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (++frames == 1)
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "clear and swap: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("clear and swap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "clear and swap: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
