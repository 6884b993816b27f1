#include "platform/sdl/GlShaders.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

static_assert(std::is_same_v<GLuint, unsigned> && std::is_same_v<GLint, int>,
              "GlShaders.h keeps GL names and locations as unsigned and int");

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

// The background: one triangle over the whole screen, the gradient on its corners. A software rasteriser
// pays for every operation of a fragment shader at each of the half a million pixels, so the fragments
// only take the interpolated colour; and with no edge crossing the screen every tile is covered whole,
// which is its quickest path.
const char* const BackgroundVertex = R"(#version 300 es
uniform vec4 uBottom;
uniform vec4 uTop;
out vec3 vColor;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vColor = mix(uBottom.rgb, uTop.rgb, (p.y + 1.0) * 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
})";

// Fragments take their colour as three values and, where it can be below one, the alpha as a fourth:
// what is opaque leaves the alpha out, and a browser's software renderer interpolates each value a
// fragment takes at every pixel it fills.
const char* const OpaqueFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
})";
const char* const ColourFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, vAlpha);
})";

// Meshes arrive in world space, already lit (see MeshLighting): the shaders only place and fill them.
const char* const MeshVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
out float vAlpha;
void main() {
    vColor = aColor.rgb;
    vAlpha = aColor.a;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// UI in pixels. Text samples the distance-field atlas and maps the distance to coverage with its own
// ramp: glyph edges anti-aliased over one screen pixel at the glyph's size, a wider ramp for the soft
// shadow. Rectangles, whose ramp is flat (always covered), are filled with their colour alone: a
// software rasteriser's texture read costs far more than the rest of a fragment, and the panels are most
// of the UI's pixels.
const char* const UiVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aRamp;
uniform vec2 uScreen;
out vec2 vUv;
out vec3 vColor;
out float vAlpha;
out vec2 vRamp;
void main() {
    vUv = aUv;
    vColor = aColor.rgb;
    vAlpha = aColor.a;
    vRamp = aRamp;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
const char* const UiTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec3 vColor;
in float vAlpha;
in vec2 vRamp;
out vec4 fragColor;
void main() {
    float coverage = clamp(texture(uAtlas, vUv).r * vRamp.x + vRamp.y, 0.0, 1.0);
    fragColor = vec4(vColor, vAlpha * coverage);
})";

// Pictures, on meshes and in the UI: the texture's colour times the vertices'. Only what shows a picture
// pays for the texture read.
const char* const TexturedMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec3 vColor;
out float vAlpha;
void main() {
    vUv = aUv;
    vColor = aColor.rgb;
    vAlpha = aColor.a;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";
const char* const PictureFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
in vec3 vColor;
in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv) * vec4(vColor, vAlpha);
})";
const char* const UiPictureVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec3 vColor;
out float vAlpha;
void main() {
    vUv = aUv;
    vColor = aColor.rgb;
    vAlpha = aColor.a;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

}  // namespace

GlShaders::GlShaders() {
    background = Link(BackgroundVertex, OpaqueFragment);
    backgroundBottom = glGetUniformLocation(background, "uBottom");
    backgroundTop = glGetUniformLocation(background, "uTop");
    mesh = Link(MeshVertexSource, ColourFragment);
    meshViewProjection = glGetUniformLocation(mesh, "uViewProjection");
    opaqueMesh = Link(MeshVertexSource, OpaqueFragment);
    opaqueMeshViewProjection = glGetUniformLocation(opaqueMesh, "uViewProjection");
    ui = Link(UiVertexSource, UiTextFragment);
    uiScreen = glGetUniformLocation(ui, "uScreen");
    uiAtlas = glGetUniformLocation(ui, "uAtlas");
    uiSolid = Link(UiVertexSource, ColourFragment);
    uiSolidScreen = glGetUniformLocation(uiSolid, "uScreen");
    texturedMesh = Link(TexturedMeshVertex, PictureFragment);
    texturedMeshViewProjection = glGetUniformLocation(texturedMesh, "uViewProjection");
    texturedMeshTexture = glGetUniformLocation(texturedMesh, "uPicture");
    uiPicture = Link(UiPictureVertex, PictureFragment);
    uiPictureScreen = glGetUniformLocation(uiPicture, "uScreen");
    uiPictureTexture = glGetUniformLocation(uiPicture, "uPicture");
}

GlShaders::~GlShaders() {
    glDeleteProgram(background);
    glDeleteProgram(mesh);
    glDeleteProgram(opaqueMesh);
    glDeleteProgram(ui);
    glDeleteProgram(uiSolid);
    glDeleteProgram(texturedMesh);
    glDeleteProgram(uiPicture);
}

}  // namespace Engine
