#pragma once

// One full-screen pass: depth cleared, one triangle over the whole viewport with a colour gradient
// interpolated from its corners, so every pixel is shaded exactly once. The floor of a frame whose
// background covers the screen. Shared by the reference program and the window benchmark; needs a
// current OpenGL ES 3 context.

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

class FullScreenPass {
public:
    FullScreenPass() {
        program_ = glCreateProgram();
        glAttachShader(program_, Compile(GL_VERTEX_SHADER, R"(#version 300 es
out vec4 vColor;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vColor = mix(vec4(0.36, 0.64, 0.77, 1.0), vec4(0.68, 0.82, 0.88, 1.0), (p.y + 1.0) * 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
})"));
        glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
})"));
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) throw std::runtime_error("full screen pass: the program does not link");
        glGenVertexArrays(1, &vao_);
    }
    ~FullScreenPass() {
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    FullScreenPass(const FullScreenPass&) = delete;
    FullScreenPass& operator=(const FullScreenPass&) = delete;

    /// Draws one frame into the default framebuffer and submits it (an offscreen surface's swap submits
    /// nothing, so without the flush frames would pile up undrawn).
    void Draw(int width, int height) const {
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glFlush();
    }

private:
    static GLuint Compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("full screen pass: shader does not compile: ") + log);
        }
        return shader;
    }

    GLuint program_ = 0;
    GLuint vao_ = 0;
};
