#include "platform/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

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
void main() {
    float t = clamp(vHeight, 0.0, 1.0);
    fragColor = mix(uBottom, uTop, t * t * (3.0 - 2.0 * t));
})";

// Meshes arrive in world space; one light from the upper left, in front of the scene, plus ambient and
// a faint rim so dark ingredients keep their outline against the background.
const char* const MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";
const char* const MeshFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uView;
uniform vec3 uHalf;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLight), 0.0);
    // Powers by repeated squaring: a software rasteriser pays a log and an exp for each pow().
    float s2 = max(dot(n, uHalf), 0.0);
    s2 *= s2;
    float s8 = s2 * s2;
    s8 *= s8;
    float specular = s8 * s8 * s8 * 0.18;
    float r = 1.0 - max(dot(n, uView), 0.0);
    float rim = r * r * r * 0.12;
    vec3 c = uColor.rgb * (0.5 + 0.6 * diffuse) + vec3(specular + rim);
    fragColor = vec4(min(c, vec3(1.0)), uColor.a);
})";

// UI in pixels: solid quads, and text sampled from the distance-field atlas with edges anti-aliased
// over one screen pixel whatever the font size.
const char* const UiVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
const char* const UiFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
uniform float uEdge;
in vec2 vUv;
in vec4 vColor;
in float vText;
out vec4 fragColor;
void main() {
    float alpha = 1.0;
    if (vText > 0.5) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d), 1e-4);
        alpha = clamp((d - uEdge) / w + 0.5, 0.0, 1.0);
    } else if (vText < -0.5) {
        // Shadow: a wider, softer cut of the same field.
        float d = texture(uAtlas, vUv).r;
        alpha = smoothstep(uEdge - 0.25, uEdge, d);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
})";

using Matrix = std::array<float, 16>;  // column major

/// World to clip space for an orthographic camera looking along its forward (+z) axis.
Matrix ViewProjection(const CameraView& c, float aspect) {
    const Quaternion inv = c.rotation.Inverse();
    const Vector3 ax = inv * Vector3::Right();    // world x in camera space
    const Vector3 ay = inv * Vector3::Up();
    const Vector3 az = inv * Vector3::Forward();
    const Vector3 t = inv * (-c.position);
    const float sx = 1.0f / (std::max(c.orthographicSize, 1e-4f) * std::max(aspect, 1e-4f));
    const float sy = 1.0f / std::max(c.orthographicSize, 1e-4f);
    const float depth = std::max(c.farClip - c.nearClip, 1e-4f);
    const float sz = 2.0f / depth;
    const float oz = -2.0f * c.nearClip / depth - 1.0f;
    // Rows: clip = S * (R^-1 * (p - C)) + offset.
    return {sx * ax.x, sy * ax.y, sz * ax.z, 0,
            sx * ay.x, sy * ay.y, sz * ay.z, 0,
            sx * az.x, sy * az.y, sz * az.z, 0,
            sx * t.x,  sy * t.y,  sz * t.z + oz, 1};
}

}  // namespace

struct GlRenderer::Gl {
    GLuint background = 0, mesh = 0, ui = 0;
    GLint backgroundBottom = -1, backgroundTop = -1;
    GLint meshViewProjection = -1, meshColor = -1, meshLight = -1, meshView = -1, meshHalf = -1;
    GLint uiScreen = -1, uiAtlas = -1, uiEdge = -1;
    GLuint emptyVao = 0;
    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
    std::size_t meshVboSize = 0, meshIboSize = 0, uiVboSize = 0;

    Gl() {
        background = Link(BackgroundVertex, BackgroundFragment);
        backgroundBottom = glGetUniformLocation(background, "uBottom");
        backgroundTop = glGetUniformLocation(background, "uTop");
        mesh = Link(MeshVertex, MeshFragment);
        meshViewProjection = glGetUniformLocation(mesh, "uViewProjection");
        meshColor = glGetUniformLocation(mesh, "uColor");
        meshLight = glGetUniformLocation(mesh, "uLight");
        meshView = glGetUniformLocation(mesh, "uView");
        meshHalf = glGetUniformLocation(mesh, "uHalf");
        ui = Link(UiVertexSource, UiFragmentSource);
        uiScreen = glGetUniformLocation(ui, "uScreen");
        uiAtlas = glGetUniformLocation(ui, "uAtlas");
        uiEdge = glGetUniformLocation(ui, "uEdge");
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &meshVao);
        glGenBuffers(1, &meshVbo);
        glGenBuffers(1, &meshIbo);
        glBindVertexArray(meshVao);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        const GLsizei stride = sizeof(float) * 9;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);
    }
    ~Gl() {
        glDeleteProgram(background);
        glDeleteProgram(mesh);
        glDeleteProgram(ui);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &meshVao);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &meshVbo);
        glDeleteBuffers(1, &meshIbo);
        glDeleteBuffers(1, &uiVbo);
        if (atlas) glDeleteTextures(1, &atlas);
    }

    /// Uploads `bytes` into `buffer`, growing its storage only when it is too small.
    static void Upload(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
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
    if (atlas_) {
        glGenTextures(1, &gl_->atlas);
        glBindTexture(GL_TEXTURE_2D, gl_->atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->Width(), atlas_->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas_->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Begin(int width, int height, const CameraView& camera) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    camera_ = camera;
    items_.clear();
    worldVertices_.clear();
    itemIndices_.clear();
    ui_.clear();
}

void GlRenderer::AddMesh(std::span<const Vector3> positions, std::span<const Vector3> normals,
                         std::span<const std::uint32_t> indices, const Vector3& position,
                         const Quaternion& rotation, const Vector3& scale, const Color& color) {
    if (positions.empty() || indices.empty() || color.a <= 0.0f) return;
    const auto first = static_cast<std::uint32_t>(worldVertices_.size() / 6);
    const Vector3 inverseScale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                               scale.z != 0 ? 1 / scale.z : 0};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = position + rotation * Vector3::Scale(scale, positions[i]);
        // Normals take the inverse scale so squashed shapes still light correctly.
        const Vector3 local = i < normals.size() ? normals[i] : Vector3::Up();
        const Vector3 n = (rotation * Vector3::Scale(inverseScale, local)).Normalized();
        worldVertices_.insert(worldVertices_.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    const auto firstIndex = static_cast<std::uint32_t>(itemIndices_.size());
    const auto count = static_cast<std::uint32_t>(positions.size());
    for (std::uint32_t index : indices) itemIndices_.push_back(index < count ? index : 0);
    items_.push_back({color, first, count, firstIndex, static_cast<std::uint32_t>(indices.size())});
}

void GlRenderer::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          const Color& c, float text) {
    const UiVertex a{x0, y0, u0, v1, c.r, c.g, c.b, c.a, text};
    const UiVertex b{x1, y0, u1, v1, c.r, c.g, c.b, c.a, text};
    const UiVertex d{x1, y1, u1, v0, c.r, c.g, c.b, c.a, text};
    const UiVertex e{x0, y1, u0, v0, c.r, c.g, c.b, c.a, text};
    ui_.insert(ui_.end(), {a, b, d, a, d, e});
}

void GlRenderer::AddRect(Vector2 min, Vector2 max, const Color& color) {
    if (color.a <= 0.0f) return;
    PushQuad(min.x, min.y, max.x, max.y, 0, 0, 0, 0, color, 0.0f);
}

void GlRenderer::AddText(std::string_view text, float fontSize, Vector2 min, Vector2 max, float alignX,
                         float alignY, const Color& color) {
    if (!atlas_ || text.empty() || fontSize <= 0 || color.a <= 0.0f) return;
    const float lineHeight = atlas_->LineHeight(fontSize);
    // Centre the cap height of each line: digits and capitals then sit where a designer expects.
    const float capHeight = atlas_->Ascent(fontSize) * 0.72f;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float blockHeight = capHeight + (lines - 1) * lineHeight;
    float baseline = min.y + (max.y - min.y - blockHeight) * alignY + blockHeight - capHeight;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const float x = min.x + (max.x - min.x - atlas_->MeasureWidth(line, fontSize)) * alignX;
        AddTextLine(line, fontSize, x, baseline, color);
        baseline -= lineHeight;
        start = end + 1;
    }
}

void GlRenderer::AddTextLine(std::string_view line, float fontSize, float x, float y, const Color& color) {
    glyphs_.clear();
    atlas_->Layout(line, fontSize, {x, y}, glyphs_);
    const float offset = std::max(1.0f, fontSize * 0.04f);
    const Color shadow{0.15f, 0.08f, 0.02f, color.a * 0.45f};
    for (const GlyphQuad& q : glyphs_) {
        PushQuad(q.x0 + offset, q.y0 - offset, q.x1 + offset, q.y1 - offset, q.u0, q.v0, q.u1, q.v1, shadow, -1.0f);
    }
    for (const GlyphQuad& q : glyphs_) PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, 1.0f);
}

void GlRenderer::End() {
    Gl& g = *gl_;
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(camera_.background.r, camera_.background.g, camera_.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The background fills what the opaque meshes left (drawn at the far plane behind them, so no pixel
    // is shaded twice), before the see-through meshes blend over it.
    bool backgroundDrawn = false;
    auto drawBackground = [&] {
        backgroundDrawn = true;
        const Color base = camera_.background;
        const Color top = Color::Lerp(base, Color::White(), 0.5f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glUseProgram(g.background);
        glUniform4f(g.backgroundBottom, base.r, base.g, base.b, 1);
        glUniform4f(g.backgroundTop, top.r, top.g, top.b, 1);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };

    // Meshes: group by material colour (opaque first, then see-through ones), one draw call per group.
    meshDrawCalls_ = 0;
    if (!items_.empty()) {
        order_.resize(items_.size());
        std::iota(order_.begin(), order_.end(), 0u);
        // Ties keep the order of addition (std::stable_sort would allocate each frame).
        auto key = [&](std::uint32_t i) {
            const Color& c = items_[i].color;
            return std::make_tuple(c.a < 1.0f, c.r, c.g, c.b, c.a, i);
        };
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        batchVertices_.clear();
        batchIndices_.clear();
        for (std::uint32_t i : order_) {
            const MeshItem& m = items_[i];
            const auto base = static_cast<std::uint32_t>(batchVertices_.size() / 6);
            batchVertices_.insert(batchVertices_.end(), worldVertices_.begin() + m.firstVertex * 6,
                                  worldVertices_.begin() + (m.firstVertex + m.vertexCount) * 6);
            for (std::uint32_t k = 0; k < m.indexCount; ++k) batchIndices_.push_back(base + itemIndices_[m.firstIndex + k]);
        }
        Gl::Upload(GL_ARRAY_BUFFER, g.meshVbo, g.meshVboSize, batchVertices_.data(), batchVertices_.size() * sizeof(float));
        glBindVertexArray(g.meshVao);
        Gl::Upload(GL_ELEMENT_ARRAY_BUFFER, g.meshIbo, g.meshIboSize, batchIndices_.data(),
                   batchIndices_.size() * sizeof(std::uint32_t));

        glUseProgram(g.mesh);
        const Matrix vp = ViewProjection(camera_, static_cast<float>(width_) / height_);
        glUniformMatrix4fv(g.meshViewProjection, 1, GL_FALSE, vp.data());
        const Vector3 light = (camera_.rotation * Vector3(-0.45f, 0.75f, -0.5f)).Normalized();
        const Vector3 view = camera_.rotation * Vector3(0, 0, -1);
        glUniform3f(g.meshLight, light.x, light.y, light.z);
        glUniform3f(g.meshView, view.x, view.y, view.z);
        const Vector3 half = (light + view).Normalized();
        glUniform3f(g.meshHalf, half.x, half.y, half.z);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        std::size_t start = 0;
        std::uint32_t indexStart = 0;
        while (start < order_.size()) {
            const Color c = items_[order_[start]].color;
            std::size_t end = start;
            std::uint32_t count = 0;
            while (end < order_.size() && items_[order_[end]].color == c) count += items_[order_[end++]].indexCount;
            const bool seeThrough = c.a < 1.0f;
            if (seeThrough && !backgroundDrawn) {
                drawBackground();
                glUseProgram(g.mesh);
                glBindVertexArray(g.meshVao);
            }
            if (seeThrough) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            glUniform4f(g.meshColor, c.r, c.g, c.b, c.a);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(indexStart) * sizeof(std::uint32_t)));
            ++meshDrawCalls_;
            indexStart += count;
            start = end;
        }
        glDepthMask(GL_TRUE);
    }
    if (!backgroundDrawn) drawBackground();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    // UI.
    if (!ui_.empty()) {
        glBindVertexArray(g.uiVao);
        Gl::Upload(GL_ARRAY_BUFFER, g.uiVbo, g.uiVboSize, ui_.data(), ui_.size() * sizeof(UiVertex));
        glUseProgram(g.ui);
        glUniform2f(g.uiScreen, static_cast<float>(width_), static_cast<float>(height_));
        glUniform1i(g.uiAtlas, 0);
        glUniform1f(g.uiEdge, GlyphAtlas::EdgeValue / 255.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_.size()));
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::ReadPixels(FrameImage& into) {
    const int w = width_, h = height_;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    readBack_.resize(row * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    into.width = w;
    into.height = h;
    into.rgba.resize(row * h);
    // GL reads bottom row first; images keep the top row first.
    for (int y = 0; y < h; ++y) {
        std::copy_n(readBack_.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                    into.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    // The default framebuffer may carry no alpha; a captured frame is opaque.
    for (std::size_t i = 3; i < into.rgba.size(); i += 4) into.rgba[i] = 255;
}

void GlRenderer::CollectScene(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsEnabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
            if (const std::shared_ptr<const Mesh>& mesh = r->GetMesh()) {
                const Transform& t = object.GetTransform();
                AddMesh(mesh->Vertices(), mesh->Normals(), mesh->Indices(), t.Position(), t.Rotation(), t.LossyScale(),
                        r->GetColor());
            }
        } else if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas && canvas->IsRootCanvas()) {
            canvases_.push_back(canvas);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectScene(object.ChildAt(i));
}

void GlRenderer::DrawCanvas(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    for (std::size_t i = 0; rect && i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(&c)) {
            Color color = image->GetColor();
            if (const Button* button = object.GetComponentInParent<Button>(); button && button->IsEnabled()) {
                if (!button->Interactable()) {
                    color.a *= 0.5f;
                } else if (button->IsPressed()) {
                    color = Color::Lerp(color, Color::Black(), 0.25f);
                }
            }
            const Rect r = rect->ScreenRect();
            AddRect(r.Min() * uiScale_, r.Max() * uiScale_, color);
        } else if (auto* text = dynamic_cast<Text*>(&c)) {
            const Rect r = rect->ScreenRect();
            const auto anchor = static_cast<int>(text->Alignment());
            const float alignX = static_cast<float>(anchor % 3) * 0.5f;
            const float alignY = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
            Color color = text->GetColor();
            AddText(text->GetText(), static_cast<float>(text->FontSize()) * rect->ScreenScale().y * uiScale_,
                    r.Min() * uiScale_, r.Max() * uiScale_, alignX, alignY, color);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawCanvas(object.ChildAt(i));
}

void GlRenderer::Draw(Runtime& runtime, int width, int height, float uiScale) {
    uiScale_ = uiScale;
    CameraView view;
    if (const Camera* camera = Camera::Main()) {
        const Transform& t = camera->GetTransform();
        view.position = t.Position();
        view.rotation = t.Rotation();
        view.orthographicSize = camera->OrthographicSize();
        view.nearClip = camera->NearClipPlane();
        view.farClip = camera->FarClipPlane();
        view.background = camera->BackgroundColor();
    }
    Begin(width, height, view);
    canvases_.clear();
    Detail::RuntimeState& state = runtime.State();
    auto collect = [&](Detail::SceneData* scene) {
        if (!scene || !scene->loaded) return;
        for (std::size_t i = 0; i < scene->roots.size(); ++i) CollectScene(*scene->roots[i]);
    };
    for (Detail::SceneData* scene : state.loadedOrder) collect(scene);
    collect(state.persistent);
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                : a->EnableSequence() < b->EnableSequence();
    });
    for (Canvas* canvas : canvases_) DrawCanvas(canvas->GetGameObject());
    End();
}

}  // namespace Engine
