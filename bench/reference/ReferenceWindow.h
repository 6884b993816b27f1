#pragma once

// What every yardstick program does first: SDL's video, then a window with an OpenGL ES 3.0 context
// and a 24-bit depth buffer, as the game asks for. Header-only, so each yardstick stays one small
// program of its own.

#include <SDL2/SDL.h>

#include <cstdio>

struct ReferenceWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    explicit operator bool() const { return context != nullptr; }
};

/// Opens `width` x `height` (with `flags` beside SDL_WINDOW_OPENGL and SDL_WINDOW_ALLOW_HIGHDPI), its
/// context current; on failure prints "`name`: " and SDL's error, and gives back an empty one.
inline ReferenceWindow OpenReferenceWindow(const char* name, int width, int height, Uint32 flags = 0) {
    ReferenceWindow opened;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", name, SDL_GetError());
        return opened;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    opened.window = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | flags);
    if (opened.window) opened.context = SDL_GL_CreateContext(opened.window);
    if (!opened.context) std::fprintf(stderr, "%s: %s\n", name, SDL_GetError());
    return opened;
}
