#include "platform/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return program;
}

// A full-screen triangle shaded from the bottom colour to the top colour.
const char* const BackgroundVertex = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
})";
const char* const BackgroundFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uBottom;
uniform vec4 uTop;
in float vHeight;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); })";

}  // namespace

struct GlRenderer::Gl {
    GLuint background = 0;
    GLint backgroundBottom = -1, backgroundTop = -1;
    GLuint emptyVao = 0;

    Gl() {
        background = Link(BackgroundVertex, BackgroundFragment);
        backgroundBottom = glGetUniformLocation(background, "uBottom");
        backgroundTop = glGetUniformLocation(background, "uTop");
        glGenVertexArrays(1, &emptyVao);
    }
    ~Gl() {
        glDeleteProgram(background);
        glDeleteVertexArrays(1, &emptyVao);
    }
};

GlRenderer::GlRenderer() : gl_(std::make_unique<Gl>()) {
    const std::filesystem::path font = GlyphAtlas::FindDefaultFont();
    if (font.empty()) {
        Log::Error("font DejaVu Sans not found (install fonts-dejavu-core); text is not drawn");
    } else {
        try {
            atlas_ = std::make_unique<GlyphAtlas>(font);
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + "; text is not drawn");
        }
    }
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(Runtime&, int width, int height) {
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Color base = Color::FromBytes(250, 214, 165);
    const Color top = Color::Lerp(base, Color::White(), 0.45f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(gl_->background);
    glUniform4f(gl_->backgroundBottom, base.r, base.g, base.b, 1);
    glUniform4f(gl_->backgroundTop, top.r, top.g, top.b, 1);
    glBindVertexArray(gl_->emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace Engine
