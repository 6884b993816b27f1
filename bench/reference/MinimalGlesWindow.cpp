// The yardstick for the window benchmarks: the least an SDL2 + OpenGL ES 3 program does to show one
// frame (open a window with a context, clear, swap, quit). Its start-up time and peak memory are what
// the game's are compared with.
//
// With `--triangle` it also compiles one shader and draws one triangle with it: the least any program
// that draws something pays. A software driver compiles shaders to machine code on first use, and that
// alone takes memory that a clear never touches.

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "bench/reference/ReferenceWindow.h"

namespace {

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void DrawTriangle() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
})"));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.9, 0.5, 0.2, 1.0);
})"));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const bool triangle = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
    const ReferenceWindow opened = OpenReferenceWindow("minimal window", 540, 960);
    if (!opened) return 1;
    glClearColor(0.98f, 0.84f, 0.65f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (triangle) DrawTriangle();
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // the frame is really drawn
    SDL_GL_SwapWindow(opened.window);
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(opened.window);
    SDL_Quit();
    return 0;
}
