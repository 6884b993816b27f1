#include "platform/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/detail/TransformObserver.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Engine {

namespace {

// A browser submits a frame's WebGL commands itself when the animation frame returns; a flush of our own
// there is one more round trip to the process that draws.
#if defined(__EMSCRIPTEN__)
constexpr bool FlushesFrames = false;
#else
constexpr bool FlushesFrames = true;
#endif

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

// Meshes arrive in world space, already lit (see AddMesh): the shaders only place and fill them.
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

/// Colour as four bytes, the way vertex attributes carry it.
std::array<std::uint8_t, 4> Bytes(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

using Matrix = std::array<float, 16>;  // column major

/// Whether a mesh of `color`, its corners tinted by `colors`, is blended over what lies behind it.
bool SeeThrough(const Color& color, std::span<const Color> colors) {
    return color.a < 1.0f ||
           std::any_of(colors.begin(), colors.end(), [](const Color& c) { return c.a < 1.0f; });
}

/// Whether the faces make one closed convex shape, wound alike: every face's plane has the whole shape
/// on one side, and every edge (corners compared by position: shapes split corners to give each face
/// its own normal) is crossed once each way. The faces of such a shape that turn towards a viewer cover
/// all of its outline, without a gap. Larger meshes are not looked at.
bool ClosedAndConvex(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    constexpr std::size_t most = 512;
    if (positions.size() < 4 || positions.size() > most || indices.size() < 12 || indices.size() > 3 * most ||
        indices.size() % 3 != 0)
        return false;
    for (const std::uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    // One id per distinct position.
    std::vector<std::uint32_t> id(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        id[i] = static_cast<std::uint32_t>(i);
        for (std::size_t j = 0; j < i; ++j) {
            if (positions[j] == positions[i]) {
                id[i] = id[j];
                break;
            }
        }
    }
    Vector3 centre = Vector3::Zero();
    for (const Vector3& p : positions) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(positions.size()));
    float size = 0;
    for (const Vector3& p : positions) size = std::max(size, (p - centre).Magnitude());
    const float tolerance = 1e-4f * size;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(indices.size());
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vector3 &a = positions[indices[t]], &b = positions[indices[t + 1]],
                      &c = positions[indices[t + 2]];
        const Vector3 cross = Vector3::Cross(b - a, c - a);
        const float area2 = cross.Magnitude();
        if (area2 <= tolerance * tolerance) return false;
        const Vector3 normal = cross * (1.0f / area2);
        // Outward: the centre lies behind every face, and so does every corner.
        if (Vector3::Dot(normal, centre - a) >= 0) return false;
        for (const Vector3& p : positions) {
            if (Vector3::Dot(normal, p - a) > tolerance) return false;
        }
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = id[indices[t + e]], to = id[indices[t + (e + 1) % 3]];
            if (from == to) return false;
            edges.emplace_back(from, to);
        }
    }
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
        return std::binary_search(edges.begin(), edges.end(), std::pair{e.second, e.first});
    });
}

/// Where the upright line at `x` crosses the outline of `points` (their convex hull), as the lowest and
/// highest `y` on it; lowest above highest when it misses. Every pair of points is tried: one that
/// straddles the line crosses it inside the hull, and the hull's own edges are among the pairs.
std::pair<float, float> CrossingAt(std::span<const Vector2> points, float x) {
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = points[i];
        if (p.x == x) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const Vector2 q = points[j];
            if ((p.x < x) == (q.x < x) || p.x == q.x) continue;
            const float y = p.y + (q.y - p.y) * ((x - p.x) / (q.x - p.x));
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    return {low, high};
}

/// The world box around a local box placed by `pose` (a position, a rotation and a scale).
template <typename PoseT>
Bounds WorldBox(const Bounds& local, const PoseT& pose) {
    const Vector3 centre = pose.position + pose.rotation * Vector3::Scale(pose.scale, local.center);
    const Vector3 ex = pose.rotation * Vector3(std::abs(pose.scale.x) * local.extents.x, 0, 0);
    const Vector3 ey = pose.rotation * Vector3(0, std::abs(pose.scale.y) * local.extents.y, 0);
    const Vector3 ez = pose.rotation * Vector3(0, 0, std::abs(pose.scale.z) * local.extents.z);
    const Vector3 half{std::abs(ex.x) + std::abs(ey.x) + std::abs(ez.x),
                       std::abs(ex.y) + std::abs(ey.y) + std::abs(ez.y),
                       std::abs(ex.z) + std::abs(ey.z) + std::abs(ez.z)};
    return Bounds(centre, half * 2.0f);
}

/// World to clip space for an orthographic camera looking along its forward (+z) axis, a point `d` along
/// that axis from the camera going to depth `depthScale * d + depthOffset` (0 near, 1 far).
Matrix ViewProjection(const CameraView& c, float aspect, float depthScale, float depthOffset) {
    const Quaternion inv = c.rotation.Inverse();
    const Vector3 ax = inv * Vector3::Right();  // world x in camera space
    const Vector3 ay = inv * Vector3::Up();
    const Vector3 az = inv * Vector3::Forward();
    const Vector3 t = inv * (-c.position);
    const float sx = 1.0f / (std::max(c.orthographicSize, 1e-4f) * std::max(aspect, 1e-4f));
    const float sy = 1.0f / std::max(c.orthographicSize, 1e-4f);
    const float sz = 2.0f * depthScale;
    const float oz = 2.0f * depthOffset - 1.0f;
    // Rows: clip = S * (R^-1 * (p - C)) + offset.
    return {sx * ax.x, sy * ax.y, sz * ax.z, 0, sx * ay.x, sy * ay.y, sz * ay.z,     0,
            sx * az.x, sy * az.y, sz * az.z, 0, sx * t.x,  sy * t.y,  sz * t.z + oz, 1};
}

/// The renderer whose frame the depth buffer holds; any other must clear it before it keeps depth.
const GlRenderer* depthOwner = nullptr;

}  // namespace

struct GlRenderer::Gl {
    /// Buffers used in turn, one set a frame: two frames may be in flight, so the set a frame writes is
    /// never one a frame still drawing reads. A browser's WebGL otherwise makes the upload wait for the
    /// process that draws to finish the frame before.
    static constexpr std::size_t Ring = 3;
    GLuint background = 0, opaqueMesh = 0, mesh = 0, ui = 0, uiSolid = 0;
    GLint backgroundBottom = -1, backgroundTop = -1;
    GLint opaqueMeshViewProjection = -1, meshViewProjection = -1;
    GLint uiScreen = -1, uiAtlas = -1, uiSolidScreen = -1;
    GLuint emptyVao = 0;
    /// A vertex array with its own buffers, and the type of the indices uploaded last.
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::size_t vboSize = 0, iboSize = 0;
        GLenum indexType = GL_UNSIGNED_INT;
    };
    using Turns = std::array<MeshBuffers, Ring>;
    /// By batch (opaque, see-through, backdrop): the streamed parts, one set a frame, and the kept parts,
    /// one set each time a kept part changes.
    std::array<Turns, 3> streamed, kept;
    std::array<std::size_t, 3> keptTurn{};
    std::size_t frame = 0;
    std::array<MeshBuffers, Ring> uiBuffers;
    std::size_t uiTurn = 0;
    GLuint atlas = 0;

    Gl() {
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
        glGenVertexArrays(1, &emptyVao);

        for (std::array<Turns, 3>* sets : {&streamed, &kept}) {
            for (Turns& turns : *sets) {
                for (MeshBuffers& m : turns) {
                    Make(m, true);
                    constexpr GLsizei stride = sizeof(MeshVertex);
                    glEnableVertexAttribArray(0);
                    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<void*>(offsetof(MeshVertex, x)));
                    glEnableVertexAttribArray(1);
                    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
                }
            }
        }
        for (MeshBuffers& m : uiBuffers) {
            Make(m, false);
            constexpr GLsizei stride = sizeof(UiVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(UiVertex, x)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(UiVertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(UiVertex, color)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(UiVertex, scale)));
        }
        glBindVertexArray(0);
    }
    ~Gl() {
        glDeleteProgram(background);
        glDeleteProgram(mesh);
        glDeleteProgram(opaqueMesh);
        glDeleteProgram(ui);
        glDeleteProgram(uiSolid);
        glDeleteVertexArrays(1, &emptyVao);
        for (std::array<Turns, 3>* sets : {&streamed, &kept}) {
            for (Turns& turns : *sets) {
                for (MeshBuffers& m : turns) Free(m);
            }
        }
        for (MeshBuffers& m : uiBuffers) Free(m);
        if (atlas) glDeleteTextures(1, &atlas);
    }

    /// Makes the buffers and leaves their vertex array bound, for the attributes to be set.
    static void Make(MeshBuffers& m, bool indexed) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        if (indexed) glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    }
    static void Free(MeshBuffers& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }

    /// Uploads `bytes` into `buffer`, growing its storage only when it is too small.
    static void Upload(GLenum target, GLuint buffer, std::size_t& capacity, const void* data,
                       std::size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    /// Binds `m`'s vertex array and uploads `batch` into its buffers. Indices go as 16 bits wherever the
    /// batch's vertices allow: half the bytes (in a browser every byte is copied to another process) and
    /// half the index reads.
    void Upload(MeshBuffers& m, const MeshBatch& batch) {
        glBindVertexArray(m.vao);
        Upload(GL_ARRAY_BUFFER, m.vbo, m.vboSize, batch.vertices.data(),
               batch.vertices.size() * sizeof(MeshVertex));
        // 0xFFFF itself restarts the primitive in WebGL 2.
        if (batch.vertices.size() > 0xFFFF) {
            m.indexType = GL_UNSIGNED_INT;
            Upload(GL_ELEMENT_ARRAY_BUFFER, m.ibo, m.iboSize, batch.indices.data(),
                   batch.indices.size() * sizeof(std::uint32_t));
            return;
        }
        m.indexType = GL_UNSIGNED_SHORT;
        shortIndices.assign(batch.indices.begin(), batch.indices.end());
        Upload(GL_ELEMENT_ARRAY_BUFFER, m.ibo, m.iboSize, shortIndices.data(),
               shortIndices.size() * sizeof(std::uint16_t));
    }
    std::vector<std::uint16_t> shortIndices;
};

GlRenderer::FontLoad GlRenderer::LoadFont(const std::filesystem::path& fontFile) {
    FontLoad load;
    if (fontFile.empty()) {
        load.error = "font DejaVu Sans not found (install fonts-dejavu-core); text is not drawn";
        return load;
    }
    try {
        load.atlas = std::make_unique<GlyphAtlas>(fontFile);
    } catch (const std::exception& e) {
        load.error = std::string(e.what()) + "; text is not drawn";
    }
    return load;
}

/// The scene as the last frames found it: every active object in hierarchy order (from the loaded scenes'
/// roots down, children after their parent) with its world pose, the enabled MeshRenderers with a mesh
/// on them in the order the walk meets them (the see-through batch blends in that order), and the root
/// canvases. A tall stack is a thousand objects whose components and inactive children are scattered
/// over the heap; finding them again every frame was most of what drawing it cost on this thread.
///
/// Found again whenever the runtime's structure version moves (objects made, destroyed, activated,
/// moved to another parent or sibling place; components added, destroyed, enabled or disabled, a
/// mesh swapped; scenes loaded or unloaded). Between those, as the world observer of the transforms it
/// is told which ones moved, and works out again the poses of those and of everything under them.
struct GlRenderer::SceneCache final : Detail::TransformObserver {
    static constexpr std::uint32_t None = UINT32_MAX;
    struct Node {
        Transform* transform;
        std::uint32_t parent;  // node index, None for a root
        std::uint32_t end;     // one past the last node under this one
        Pose world;
    };
    struct Record {
        std::uint32_t node;
        const MeshRenderer* renderer;
        const Mesh* mesh;  // the renderer's; a swap changes the structure version
        int backdrop;      // its backdrop order, -1 for none; a change changes the structure version
    };

    const Detail::RuntimeState* state = nullptr;
    std::uint64_t serial = 0, version = 0;
    std::vector<Node> nodes;
    std::vector<Record> records;
    std::vector<Canvas*> canvases;         // root canvases, in walk order
    std::vector<std::uint32_t> backdrops;  // records of the backdrop, back to front
    /// What lighting a record made last time, kept while what it was made from stays the same: most of
    /// a frame's meshes (the room, the plate, the settled stack) neither move nor change colour, and the
    /// view seldom turns (the light turns with it).
    struct Lit {
        const MeshRenderer* renderer = nullptr;
        std::shared_ptr<const Mesh> mesh;  // held, so an equal pointer is the same mesh
        Pose pose;
        Color color;
        Quaternion view;
        bool seeThrough = false;
        /// Whether `mesh` is a closed convex shape (ClosedAndConvex), worked out for a backdrop's mesh.
        const Mesh* convexChecked = nullptr;
        bool convex = false;
        std::uint64_t stamp = 0;  // one for each time it was lit
        int steadyFrames = 0;     // drawn since, up to SteadyFrames
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> faces;  // counted from its first vertex
    };
    std::vector<Lit> lit;  // by record
    std::vector<Lit> spare;
    std::vector<std::pair<const MeshRenderer*, std::uint32_t>> byRenderer;
    // Nodes whose transforms changed since the poses were last brought up to date. Kept within the
    // capacity reserved when the scene was found, so that taking note never allocates: past it every
    // pose is worked out again instead.
    std::vector<std::uint32_t> moved;
    bool allMoved = false;

    SceneCache() = default;
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;
    ~SceneCache() {
        if (Detail::TransformObservers::World() == this) Detail::TransformObservers::SetWorld(nullptr);
    }

    void TransformChanged(Transform& transform) override {
        const std::uint32_t slot = Detail::TransformObservers::Slot(transform);
        // A transform not among the nodes (inactive, or new since) has a slot of another node, or none.
        if (slot >= nodes.size() || nodes[slot].transform != &transform || allMoved) return;
        if (moved.size() == moved.capacity()) {
            allMoved = true;
            moved.clear();
            return;
        }
        moved.push_back(slot);
    }

    void Find(Detail::RuntimeState& s) {
        state = &s;
        serial = s.serial;
        version = s.structureVersion;
        nodes.clear();
        records.clear();
        canvases.clear();
        backdrops.clear();
        auto collect = [&](Detail::SceneData* scene) {
            if (!scene || !scene->loaded) return;
            for (const auto& root : scene->roots) Collect(*root, None);
        };
        for (Detail::SceneData* scene : s.loadedOrder) collect(scene);
        collect(s.persistent);
        for (std::uint32_t i = 0; i < records.size(); ++i) {
            if (records[i].backdrop >= 0) backdrops.push_back(i);
        }
        // Each renderer found again takes what was lit for it; whether that still holds is checked
        // when it is drawn.
        byRenderer.clear();
        for (std::uint32_t i = 0; i < lit.size(); ++i) byRenderer.emplace_back(lit[i].renderer, i);
        std::sort(byRenderer.begin(), byRenderer.end());
        spare.swap(lit);
        lit.resize(records.size());
        for (std::uint32_t i = 0; i < records.size(); ++i) {
            const auto found = std::lower_bound(byRenderer.begin(), byRenderer.end(),
                                                std::make_pair(records[i].renderer, std::uint32_t{0}));
            if (found != byRenderer.end() && found->first == records[i].renderer) {
                std::swap(lit[i], spare[found->second]);
            } else {
                lit[i].mesh.reset();
            }
            lit[i].renderer = records[i].renderer;
        }
        spare.clear();
        std::sort(backdrops.begin(), backdrops.end(), [&](std::uint32_t a, std::uint32_t b) {
            return records[a].backdrop != records[b].backdrop ? records[a].backdrop < records[b].backdrop
                                                              : a < b;
        });
        moved.clear();
        moved.reserve(2 * nodes.size() + 64);
        allMoved = false;
        for (std::uint32_t i = 0; i < nodes.size(); ++i) Place(i);
    }

    // Walked from the roots down, an object is active in the hierarchy exactly when it is active itself:
    // an inactive parent's subtree is never entered.
    void Collect(GameObject& object, std::uint32_t parent) {
        if (!object.ActiveSelf()) return;
        const auto index = static_cast<std::uint32_t>(nodes.size());
        Transform& t = object.GetTransform();
        Detail::TransformObservers::SetSlot(t, index);
        nodes.push_back({&t, parent, 0, {}});
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (!c.IsEnabled()) continue;
            // Both classes are final, so comparing the exact type answers what a cast would.
            const std::type_info& type = typeid(c);
            if (type == typeid(MeshRenderer)) {
                const auto& r = static_cast<const MeshRenderer&>(c);
                if (const Mesh* mesh = r.GetMesh().get())
                    records.push_back({index, &r, mesh, r.BackdropOrder()});
            } else if (type == typeid(Canvas)) {
                auto& canvas = static_cast<Canvas&>(c);
                if (canvas.IsRootCanvas()) canvases.push_back(&canvas);
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.ChildAt(i), index);
        nodes[index].end = static_cast<std::uint32_t>(nodes.size());
    }

    // The world pose from the parent's, by the same arithmetic Transform uses; parents come first.
    void Place(std::uint32_t i) {
        Node& n = nodes[i];
        const Transform& t = *n.transform;
        Pose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        if (n.parent != None) {
            const Pose& p = nodes[n.parent].world;
            pose.position = p.position + p.rotation * Vector3::Scale(p.scale, pose.position);
            pose.rotation = p.rotation * pose.rotation;
            pose.scale = Vector3::Scale(p.scale, pose.scale);
        }
        n.world = pose;
    }

    void PlaceMoved() {
        if (allMoved) {
            for (std::uint32_t i = 0; i < nodes.size(); ++i) Place(i);
        } else if (!moved.empty()) {
            // In hierarchy order a node's subtree is the run of nodes up to its end, so a moved node
            // inside a run already placed is covered by it.
            std::sort(moved.begin(), moved.end());
            std::uint32_t placedUpTo = 0;
            for (const std::uint32_t first : moved) {
                if (first < placedUpTo) continue;
                placedUpTo = nodes[first].end;
                for (std::uint32_t i = first; i < placedUpTo; ++i) Place(i);
            }
        }
        moved.clear();
        allMoved = false;
    }
};

GlRenderer::GlRenderer() : GlRenderer(LoadFont(GlyphAtlas::FindDefaultFont())) {}

GlRenderer::GlRenderer(FontLoad font) : gl_(std::make_unique<Gl>()), atlas_(std::move(font.atlas)) {
    if (!font.error.empty()) Log::Error(font.error);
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

GlRenderer::~GlRenderer() {
    // Another renderer made later at the same address must not take the buffer for its own.
    if (depthOwner == this) depthOwner = nullptr;
}

void GlRenderer::Begin(int width, int height, const CameraView& camera) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    camera_ = camera;
    // One light from the upper left, in front of the scene, turning with the camera.
    light_ = (camera_.rotation * Vector3(-0.45f, 0.75f, -0.5f)).Normalized();
    view_ = camera_.rotation * Vector3(0, 0, -1);
    half_ = (light_ + view_).Normalized();
    cameraRight_ = camera_.rotation * Vector3::Right();
    cameraUp_ = camera_.rotation * Vector3::Up();
    cameraForward_ = camera_.rotation * Vector3::Forward();
    viewHalfHeight_ = std::max(camera_.orthographicSize, 1e-4f);
    viewHalfWidth_ = viewHalfHeight_ * static_cast<float>(width_) / static_cast<float>(height_);
    meshesDrawn_ = 0;
    backdropUntested_ = 0;
    keptInFrame_ = false;
    depthReach_ = {};
    skyCovered_.clear();
    for (MeshBatch& batch : batches_) {
        batch.vertices.clear();
        batch.indices.clear();
    }
    ui_.clear();
}

void GlRenderer::AddMesh(std::span<const Vector3> positions, std::span<const Vector3> normals,
                         std::span<const std::uint32_t> indices, const Vector3& position,
                         const Quaternion& rotation, const Vector3& scale, const Color& color,
                         std::span<const Color> colors) {
    if (colors.size() != positions.size()) colors = {};
    MeshBatch& batch = batches_[SeeThrough(color, colors) ? 1 : 0];
    Light(positions, normals, indices, {position, rotation, scale}, color, colors, batch.vertices,
          batch.indices);
}

bool GlRenderer::Light(std::span<const Vector3> positions, std::span<const Vector3> normals,
                       std::span<const std::uint32_t> indices, const Pose& pose, const Color& color,
                       std::span<const Color> colors, std::vector<MeshVertex>& vertices,
                       std::vector<std::uint32_t>& faces) {
    if (colors.size() != positions.size()) colors = {};
    const bool seeThrough = SeeThrough(color, colors);
    if (positions.empty() || indices.empty() || color.a <= 0.0f) return seeThrough;
    const Vector3& position = pose.position;
    const Quaternion& rotation = pose.rotation;
    const Vector3& scale = pose.scale;
    const Vector3 inverseScale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                               scale.z != 0 ? 1 / scale.z : 0};
    const auto count = static_cast<std::uint32_t>(positions.size());
    placed_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        placed_[i] = position + rotation * Vector3::Scale(scale, positions[i]);
    constexpr std::uint32_t unused = ~std::uint32_t{0};
    remap_.assign(count, unused);
    // A corner is lit and copied the first time a face that shows uses it: corners of hidden faces only
    // cost their placing.
    auto corner = [&](std::uint32_t i) {
        std::uint32_t& at = remap_[i];
        if (at != unused) return at;
        at = static_cast<std::uint32_t>(vertices.size());
        const Vector3& p = placed_[i];
        // Normals take the inverse scale so squashed shapes still light correctly.
        const Vector3 local = i < normals.size() ? normals[i] : Vector3::Up();
        const Vector3 n = (rotation * Vector3::Scale(inverseScale, local)).Normalized();
        // Ambient and diffuse, a highlight (the half-vector cosine to the 24th power, by squaring), and a
        // faint rim so dark ingredients keep their outline against the background. Lit here, per
        // vertex: a software rasteriser pays for every shader operation at each covered pixel, and the
        // shapes have vertices close enough for smooth shading.
        const float diffuse = std::max(Vector3::Dot(n, light_), 0.0f);
        float s2 = std::max(Vector3::Dot(n, half_), 0.0f);
        s2 *= s2;
        float s8 = s2 * s2;
        s8 *= s8;
        const float highlight = s8 * s8 * s8 * 0.18f;
        const float r = 1.0f - std::max(Vector3::Dot(n, view_), 0.0f);
        const float lift = highlight + r * r * r * 0.12f, shade = 0.5f + 0.6f * diffuse;
        const Color c = colors.empty() ? color : color * colors[i];
        vertices.push_back(
            {p.x, p.y, p.z, Bytes(c.r * shade + lift, c.g * shade + lift, c.b * shade + lift, c.a)});
        return at;
    };
    // Faces turned away from the camera are culled by the driver too, but only after it has fetched,
    // shaded and clip-tested their corners on the main thread while its rasteriser threads wait: about
    // half of every closed shape. The view is orthographic, so a face's screen winding is the sign of
    // its world normal along the view axis; one that is edge-on, or too close to call in float, is left
    // for the driver to decide, so the picture stays exactly the same.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t] < count ? indices[t] : 0;
        const std::uint32_t i1 = indices[t + 1] < count ? indices[t + 1] : 0;
        const std::uint32_t i2 = indices[t + 2] < count ? indices[t + 2] : 0;
        const Vector3 e1 = placed_[i1] - placed_[i0], e2 = placed_[i2] - placed_[i0];
        // Wound counter-clockwise from outside, a face turned away has its edges' cross product along
        // the view direction.
        const float facing = Vector3::Dot(Vector3::Cross(e1, e2), cameraForward_);
        const float scale2 = Vector3::Dot(e1, e1) * Vector3::Dot(e2, e2);
        if (facing > 0 && facing * facing > 1e-6f * scale2) continue;
        const std::uint32_t a = corner(i0), b = corner(i1), c = corner(i2);
        faces.insert(faces.end(), {a, b, c});
    }
    return seeThrough;
}

void GlRenderer::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          const Color& c, float scale, float offset) {
    const auto color = Bytes(c.r, c.g, c.b, c.a);
    const UiVertex a{x0, y0, u0, v1, color, scale, offset};
    const UiVertex b{x1, y0, u1, v1, color, scale, offset};
    const UiVertex d{x1, y1, u1, v0, color, scale, offset};
    const UiVertex e{x0, y1, u0, v0, color, scale, offset};
    ui_.insert(ui_.end(), {a, b, d, a, d, e});
}

void GlRenderer::AddRect(Vector2 min, Vector2 max, const Color& color) {
    if (color.a <= 0.0f) return;
    PushQuad(min.x, min.y, max.x, max.y, 0, 0, 0, 0, color, 0.0f, 1.0f);
}

void GlRenderer::PushVertex(float x, float y, const Color& c) {
    ui_.push_back({x, y, 0, 0, Bytes(c.r, c.g, c.b, c.a), 0.0f, 1.0f});
}

void GlRenderer::AddRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color) {
    if (color.a <= 0.0f) return;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
    if (r < 1.0f) {
        AddRect(min, max, color);
        return;
    }
    // The outline half a pixel inside the edge, corner by corner counter-clockwise. The fill is a fan at
    // each corner over its arc and five rectangles between the corners' centres and the straight edges:
    // a software rasteriser shades every 4x4 block a triangle touches, so one fan from the middle, all
    // long thin wedges meeting there, shaded the middle many times over. A strip out to half a pixel
    // outside the outline fades to nothing (the edge's antialiasing).
    constexpr int steps = 6;
    const float inset = r - 0.5f;
    const Vector2 centres[4] = {
        {max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    outline_.clear();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= steps; ++i) {
            const float a =
                0.5f * 3.14159265f * (static_cast<float>(k) - 1.0f + static_cast<float>(i) / steps);
            outline_.push_back({std::cos(a), std::sin(a)});
        }
    }
    const Color clear{color.r, color.g, color.b, 0.0f};
    const std::size_t n = outline_.size();
    auto inner = [&](std::size_t i) { return centres[i / (steps + 1)] + outline_[i] * inset; };
    auto triangle = [&](Vector2 a, Vector2 b, Vector2 c) {
        PushVertex(a.x, a.y, color);
        PushVertex(b.x, b.y, color);
        PushVertex(c.x, c.y, color);
    };
    auto quad = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = k * (steps + 1); i < (k + 1) * (steps + 1) - 1; ++i)
            triangle(centres[k], inner(i), inner(i + 1));
    }
    // The corners' first and last inner points, where the straight edges start and end.
    auto first = [&](std::size_t k) { return inner(k * (steps + 1)); };
    auto last = [&](std::size_t k) { return inner(k * (steps + 1) + steps); };
    quad(centres[3], centres[0], centres[1], centres[2]);
    quad(last(3), first(0), centres[0], centres[3]);  // bottom
    quad(centres[0], last(0), first(1), centres[1]);  // right
    quad(centres[2], centres[1], last(1), first(2));  // top
    quad(first(3), centres[3], centres[2], last(2));  // left
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 ci = centres[i / (steps + 1)], cj = centres[j / (steps + 1)];
        const Vector2 a = inner(i), b = inner(j);
        const Vector2 ao = ci + outline_[i] * (r + 0.5f), bo = cj + outline_[j] * (r + 0.5f);
        PushVertex(a.x, a.y, color);
        PushVertex(ao.x, ao.y, clear);
        PushVertex(bo.x, bo.y, clear);
        PushVertex(a.x, a.y, color);
        PushVertex(bo.x, bo.y, clear);
        PushVertex(b.x, b.y, color);
    }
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
    const float offset = std::max(1.0f, fontSize * 0.04f);
    const Color shadow{0.15f, 0.08f, 0.02f, color.a * 0.45f};
    // Coverage ramps over the distance field (0..1 texel values): the outline sharp to one screen pixel,
    // whose width in field units shrinks as the glyphs grow; the shadow fades in over a quarter of the
    // field below the outline. Each quad is cut to the field its ramp reads, plus half a pixel.
    const float edge = GlyphAtlas::EdgeValue / 255.0f;
    const float pixel =
        std::max(GlyphAtlas::DistanceScale * GlyphAtlas::BakeSize / (fontSize * 255.0f), 1e-4f);
    const float shadowScale = 4.0f;
    const auto toPixels = [](float field) { return field * 255.0f / GlyphAtlas::DistanceScale; };  // baked px
    glyphs_.clear();
    atlas_->Layout(line, fontSize, {x + offset, y - offset}, glyphs_, toPixels(1.0f / shadowScale) + 0.5f);
    for (const GlyphQuad& q : glyphs_) {
        PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, shadow, shadowScale,
                 1.0f - edge * shadowScale);
    }
    glyphs_.clear();
    atlas_->Layout(line, fontSize, {x, y}, glyphs_, toPixels(0.5f * pixel) + 0.5f);
    for (const GlyphQuad& q : glyphs_) {
        PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, 1.0f / pixel, 0.5f - edge / pixel);
    }
}

void GlRenderer::End() {
    Gl& g = *gl_;
    // Every upload before the frame's first drawing, so none falls between two drawing calls: a
    // browser's WebGL may have to end the pass it draws in to copy data into a buffer, then load the
    // frame again to go on. The kept parts that changed, and the UI when it changed, go into the next of
    // their buffers used in turn; the streamed parts into this frame's.
    g.frame = (g.frame + 1) % Gl::Ring;
    verticesUploaded_ = 0;
    for (std::size_t k = 0; k < batches_.size(); ++k) {
        if (keptInFrame_ && keptChanged_[k] && !kept_[k].indices.empty()) {
            g.keptTurn[k] = (g.keptTurn[k] + 1) % Gl::Ring;
            g.Upload(g.kept[k][g.keptTurn[k]], kept_[k]);
            verticesUploaded_ += static_cast<int>(kept_[k].vertices.size());
            keptChanged_[k] = false;
        }
        if (!batches_[k].indices.empty()) {
            g.Upload(g.streamed[k][g.frame], batches_[k]);
            verticesUploaded_ += static_cast<int>(batches_[k].vertices.size());
        }
    }
    // Most frames show the UI of the frame before.
    if (!ui_.empty() && ui_ != uploadedUi_) {
        g.uiTurn = (g.uiTurn + 1) % Gl::Ring;
        Gl::MeshBuffers& buffers = g.uiBuffers[g.uiTurn];
        glBindVertexArray(buffers.vao);
        Gl::Upload(GL_ARRAY_BUFFER, buffers.vbo, buffers.vboSize, ui_.data(), ui_.size() * sizeof(UiVertex));
        uploadedUi_.assign(ui_.begin(), ui_.end());
        // Runs of text and of rectangles, each drawn by its own program in the order added.
        uiRuns_.clear();
        for (std::size_t i = 0; i < ui_.size(); i += 3) {
            const bool text = ui_[i].scale != 0.0f;
            if (uiRuns_.empty() || uiRuns_.back().text != text)
                uiRuns_.push_back({static_cast<std::uint32_t>(i), 0, text});
            uiRuns_.back().count += 3;
        }
        verticesUploaded_ += static_cast<int>(ui_.size());
    }

    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    // The background covers every pixel, so only depth needs clearing. It is drawn first and without a
    // depth test: shading a pixel the meshes then cover again costs less than testing each one.
    const float nearPlane = camera_.nearClip, farPlane = std::max(camera_.farClip, nearPlane + 1e-4f);
    const float depthScale = 1.0f / (farPlane - nearPlane), wholeOffset = -nearPlane * depthScale;
    float depthOffset = wholeOffset;
    const DepthReach& reach = depthReach_;
    if (keepDepth_ && reach.known && reach.nearest > reach.farthest) {
        // Nothing is depth tested: what the buffer holds stays as it is, and whose it is.
    } else if (keepDepth_ && reach.known && reach.nearest >= nearPlane && reach.farthest <= farPlane) {
        // This frame's depths go just in front of everything the buffer holds, at the same precision
        // as a whole-range frame's; a gap of 256 steps of the 24-bit buffer keeps the rounding of the
        // two frames' depths apart. Nothing depth tested reaches beyond the camera's clipping planes,
        // so none of it is clipped by the moved range either; the backdrop drawn without the test keeps
        // the whole range's depths (below).
        constexpr float gap = 1.0f / 65536;
        const float height = (reach.farthest - reach.nearest) * depthScale + gap;
        if (depthOwner != this || width_ != depthWidth_ || height_ != depthHeight_ || depthFloor_ < height) {
            glClear(GL_DEPTH_BUFFER_BIT);
            ++depthClears_;
            depthFloor_ = 1.0f;
        }
        depthFloor_ -= height;
        depthOffset = depthFloor_ - reach.nearest * depthScale;
        depthOwner = this;
        depthWidth_ = width_;
        depthHeight_ = height_;
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        ++depthClears_;
        depthFloor_ = -1.0f;  // whole-range depths: the next frame that keeps depth clears first
        depthOwner = this;
    }
    {
        const Color base = camera_.background;
        const Color top = Color::Lerp(base, Color::White(), 0.5f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(g.background);
        glUniform4f(g.backgroundBottom, base.r, base.g, base.b, 1);
        glUniform4f(g.backgroundTop, top.r, top.g, top.b, 1);
        glBindVertexArray(g.emptyVao);
        const auto [skipFirst, skipEnd] = SkyRowsToLeaveOut();
        if (skipFirst < skipEnd) {
            // Only the rows above and below those the room covers: a software rasteriser shades each
            // pixel it fills, however soon it is painted over.
            glEnable(GL_SCISSOR_TEST);
            for (const auto& [first, end] : {std::pair{0, skipFirst}, std::pair{skipEnd, height_}}) {
                if (first >= end) continue;
                glScissor(0, first, width_, end - first);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            glDisable(GL_SCISSOR_TEST);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    // The backdrop painted back to front without the depth test, then the opaque meshes in one draw
    // call, then the see-through ones blended over them in the order added. The backdrop's triangles,
    // filled with neither depth test nor blending, take the rasteriser's quickest path, as the
    // background's does; what they paint over was shaded all the same, hence the rows of background
    // left out above.
    meshDrawCalls_ = 0;
    const float aspect = static_cast<float>(width_) / height_;
    const Matrix vp = ViewProjection(camera_, aspect, depthScale, depthOffset);
    // The backdrop drawn without the depth test writes no depth, so it took no part of a slice: its
    // depths stay those of the whole range, which clips it only at the camera's own planes.
    const Matrix untestedVp = ViewProjection(camera_, aspect, depthScale, wholeOffset);
    glUseProgram(g.mesh);
    glUniformMatrix4fv(g.meshViewProjection, 1, GL_FALSE, vp.data());
    glUseProgram(g.opaqueMesh);
    glUniformMatrix4fv(g.opaqueMeshViewProjection, 1, GL_FALSE, untestedVp.data());
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside; in this left-handed view that is clockwise on
    // screen. Faces turned away are never seen and cost the rasteriser nothing.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    for (const std::size_t k : {std::size_t{2}, std::size_t{0}, std::size_t{1}}) {
        if (k == 2) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        if (k == 0 && depthOffset != wholeOffset)
            glUniformMatrix4fv(g.opaqueMeshViewProjection, 1, GL_FALSE, vp.data());
        if (k == 1) {  // see-through: blended, leaving depth to the opaque ones
            glUseProgram(g.mesh);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // The kept part first: in the ordered batches it is the run of meshes the streamed part follows.
        if (keptInFrame_ && !kept_[k].indices.empty()) {
            glBindVertexArray(g.kept[k][g.keptTurn[k]].vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kept_[k].indices.size()),
                           g.kept[k][g.keptTurn[k]].indexType, nullptr);
            ++meshDrawCalls_;
        }
        const MeshBatch& batch = batches_[k];
        if (batch.indices.empty()) continue;
        const Gl::MeshBuffers& streamed = g.streamed[k][g.frame];
        glBindVertexArray(streamed.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), streamed.indexType, nullptr);
        ++meshDrawCalls_;
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    // UI.
    if (!ui_.empty()) {
        glBindVertexArray(g.uiBuffers[g.uiTurn].vao);
        const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
        glUseProgram(g.uiSolid);
        glUniform2f(g.uiSolidScreen, w, h);
        glUseProgram(g.ui);
        glUniform2f(g.uiScreen, w, h);
        glUniform1i(g.uiAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const UiRun& run : uiRuns_) {
            glUseProgram(run.text ? g.ui : g.uiSolid);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        }
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Submit the frame now. A window's swap would, but an offscreen surface's swap does nothing at all:
    // without this the driver would record frame after frame over the last and never draw or free them.
    // The window then waits only for the frame before this one (see SdlBackend::Present), so on a
    // software renderer the next frame's scene walk and the driver's work on its triangles (shading,
    // clipping and binning, on this thread) overlap this frame's rasterisation in the driver's threads.
    if constexpr (FlushesFrames) glFlush();
}

std::pair<int, int> GlRenderer::SkyRowsToLeaveOut() {
    // The longest run of covered rows. Two shapes' spans join only where they overlap by two pixels,
    // so that every row kept out lies a pixel inside one of them: shapes that merely meet might leave
    // a row between them to the sky.
    skyRowsCovered_ = 0;
    if (skyCovered_.empty()) return {0, 0};
    std::sort(skyCovered_.begin(), skyCovered_.end());
    const float pixel = 2.0f / static_cast<float>(height_);
    float bestLow = 0, bestHigh = 0;
    float low = skyCovered_.front().first, high = skyCovered_.front().second;
    auto keep = [&] {
        if (high - low > bestHigh - bestLow) {
            bestLow = low;
            bestHigh = high;
        }
    };
    for (const auto& [nextLow, nextHigh] : skyCovered_) {
        if (nextLow <= high - 2 * pixel) {
            high = std::max(high, nextHigh);
        } else {
            keep();
            low = nextLow;
            high = nextHigh;
        }
    }
    keep();
    // In pixels from the bottom: rows whose centres lie more than a pixel inside.
    const float h = static_cast<float>(height_);
    const float from = (bestLow + 1) * 0.5f * h, to = (bestHigh + 1) * 0.5f * h;
    const int first = std::max(0, static_cast<int>(std::floor(from + 0.5f)) + 1);
    const int end = std::min(height_, static_cast<int>(std::ceil(to - 1.5f)));
    skyRowsCovered_ = std::max(0, end - first);
    return {first, end};
}

void GlRenderer::ReadPixels(FrameImage& into) {
    const int w = width_, h = height_;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    into.width = w;
    into.height = h;
    into.rgba.resize(row * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading a multisampled window straight back gives some drivers' single sample per pixel (Mesa's
    // do), so a screenshot would lose the smooth edges the window shows: the samples are resolved into a
    // plain buffer of the window's own format first. Should the driver refuse that, the window is read as
    // it is.
    GLint sampleBuffers = 0, alphaBits = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    GLuint resolved = 0, colour = 0;
    if (sampleBuffers > 0) {
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() == GL_NO_ERROR) glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    if (resolved) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &colour);
    }
    // GL reads bottom row first; images keep the top row first. Turned over in place: a second copy
    // of the frame would be most of what a screenshot adds to the peak memory.
    for (int y = 0; y < h / 2; ++y) {
        const auto top = into.rgba.begin() + static_cast<std::ptrdiff_t>(row * y);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row),
                         into.rgba.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)));
    }
    // The default framebuffer may carry no alpha; a captured frame is opaque.
    for (std::size_t i = 3; i < into.rgba.size(); i += 4) into.rgba[i] = 255;
}

bool GlRenderer::InView(const Bounds& local, const Vector3& position, const Quaternion& rotation,
                        const Vector3& scale) const {
    // The local box, placed, is a box turned by `rotation`; seen along each of the camera's axes it
    // reaches the centre's distance plus the sum of its turned half-sizes. The orthographic view is a
    // box too, so one test per axis decides. A sliver of margin keeps rounding from dropping a mesh
    // that only touches the edge.
    const Vector3 centre = position + rotation * Vector3::Scale(scale, local.center) - camera_.position;
    const Vector3 ex = rotation * Vector3(std::abs(scale.x) * local.extents.x, 0, 0);
    const Vector3 ey = rotation * Vector3(0, std::abs(scale.y) * local.extents.y, 0);
    const Vector3 ez = rotation * Vector3(0, 0, std::abs(scale.z) * local.extents.z);
    auto reach = [&](const Vector3& axis) {
        return std::abs(Vector3::Dot(axis, ex)) + std::abs(Vector3::Dot(axis, ey)) +
               std::abs(Vector3::Dot(axis, ez)) + 1e-3f;
    };
    if (std::abs(Vector3::Dot(cameraUp_, centre)) > viewHalfHeight_ + reach(cameraUp_)) return false;
    if (std::abs(Vector3::Dot(cameraRight_, centre)) > viewHalfWidth_ + reach(cameraRight_)) return false;
    const float depth = Vector3::Dot(cameraForward_, centre), depthReach = reach(cameraForward_);
    return depth + depthReach >= camera_.nearClip && depth - depthReach <= camera_.farClip;
}

std::pair<float, float> GlRenderer::AlongView(const Bounds& box) const {
    const float centre = Vector3::Dot(cameraForward_, box.center - camera_.position);
    const float half = std::abs(cameraForward_.x) * box.extents.x +
                       std::abs(cameraForward_.y) * box.extents.y +
                       std::abs(cameraForward_.z) * box.extents.z;
    return {centre - half, centre + half};
}

void GlRenderer::CoverSky(std::uint32_t record, const Bounds& box) {
    SceneCache::Lit& lit = scene_->lit[record];
    // A shape of few corners, opaque, closed and convex, drawn whole: wherever its outline reaches
    // across the screen, every pixel is its own or that of something in front of it.
    constexpr std::size_t mostCorners = 64;
    if (lit.seeThrough || lit.faces.empty() || lit.vertices.size() > mostCorners) return;
    const Mesh* mesh = lit.mesh.get();
    if (lit.convexChecked != mesh) {
        lit.convexChecked = mesh;
        lit.convex = ClosedAndConvex(mesh->Vertices(), mesh->Indices());
    }
    const Vector3& scale = lit.pose.scale;
    if (!lit.convex || scale.x <= 0 || scale.y <= 0 || scale.z <= 0) return;
    // Not cut by the camera's clipping planes.
    const auto [nearest, farthest] = AlongView(box);
    if (nearest < camera_.nearClip || farthest > camera_.farClip) return;
    // Its corners that show, on the screen (-1 to 1 across and up). The faces that show of a closed
    // convex shape cover the outline of their own corners.
    screenCorners_.clear();
    float left = std::numeric_limits<float>::infinity(), right = -left;
    for (const MeshVertex& v : lit.vertices) {
        const Vector3 d = Vector3(v.x, v.y, v.z) - camera_.position;
        const Vector2 corner{Vector3::Dot(d, cameraRight_) / viewHalfWidth_,
                             Vector3::Dot(d, cameraUp_) / viewHalfHeight_};
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        screenCorners_.push_back(corner);
    }
    // Where it covers both upright lines a pixel beyond the screen's sides, it covers the rows between.
    // Most of a room's parts reach neither, and are done with before the crossings are looked for.
    const float beyond = 1.0f + 2.0f / static_cast<float>(width_);
    if (left > -beyond || right < beyond) return;
    const auto [leftLow, leftHigh] = CrossingAt(screenCorners_, -beyond);
    const auto [rightLow, rightHigh] = CrossingAt(screenCorners_, beyond);
    const float low = std::max(leftLow, rightLow), high = std::min(leftHigh, rightHigh);
    if (low < high) skyCovered_.emplace_back(low, high);
}

bool GlRenderer::MayHide(const Bounds& front, const Bounds& behind) const {
    // Seen along the view, a point is hidden only by what lies on its way towards the camera: each
    // world axis along which that way runs (or stays level) and the boxes do not meet on that side
    // proves nothing in `front` can hide anything in `behind`. Boxes that only touch (a piece resting
    // on the table) count as apart.
    constexpr float touch = 1e-4f, level = 1e-6f;
    const Vector3 toCamera = -cameraForward_;
    const Vector3 fMin = front.Min(), fMax = front.Max(), bMin = behind.Min(), bMax = behind.Max();
    const float way[3] = {toCamera.x, toCamera.y, toCamera.z};
    const float frontMin[3] = {fMin.x, fMin.y, fMin.z}, frontMax[3] = {fMax.x, fMax.y, fMax.z};
    const float behindMin[3] = {bMin.x, bMin.y, bMin.z}, behindMax[3] = {bMax.x, bMax.y, bMax.z};
    for (int a = 0; a < 3; ++a) {
        const bool above = behindMin[a] >= frontMax[a] - touch, below = behindMax[a] <= frontMin[a] + touch;
        if ((way[a] > -level && above) || (way[a] < level && below)) return false;
    }
    return true;
}

void GlRenderer::RefreshScene(Runtime& runtime) {
    if (!scene_) scene_ = std::make_unique<SceneCache>();
    Detail::RuntimeState& state = Detail::RuntimeAccess::Of(runtime);
    // Another renderer drawing meanwhile took the transforms' changes to its own cache: this one may
    // have missed some, so it finds the scene again.
    if (Detail::TransformObservers::World() != scene_.get() || scene_->state != &state ||
        scene_->serial != state.serial || scene_->version != state.structureVersion) {
        Detail::TransformObservers::SetWorld(scene_.get());
        scene_->Find(state);
        shown_.reserve(scene_->records.size());
        shownBoxes_.reserve(scene_->records.size());
    } else {
        scene_->PlaceMoved();
    }
}

void GlRenderer::DrawCanvas(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    for (std::size_t i = 0; rect && i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(&c)) {
            Color color = image->GetColor();
            Vector2 min = rect->ScreenRect().Min() * uiScale_, max = rect->ScreenRect().Max() * uiScale_;
            if (const Button* button = object.GetComponentInParent<Button>(); button && button->IsEnabled()) {
                if (!button->Interactable()) {
                    color.a *= 0.5f;
                } else if (button->IsPressed()) {
                    // Pressed: darker, and sunk a little into its place.
                    color = Color::Lerp(color, Color::Black(), 0.25f);
                    const Vector2 inset = (max - min) * 0.03f;
                    min = min + inset;
                    max = max - inset;
                }
            }
            if (image->CornerRadius() > 0) {
                AddRoundedRect(min, max, image->CornerRadius() * uiScale_, color);
            } else {
                AddRect(min, max, color);
            }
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
    RefreshScene(runtime);
    // A tall stack is mostly below the view: what the camera cannot see costs nothing.
    const auto& records = scene_->records;
    auto inView = [&](const SceneCache::Record& record) {
        const Pose& pose = scene_->nodes[record.node].world;
        return InView(record.mesh->LocalBounds(), pose.position, pose.rotation, pose.scale);
    };
    // A record lit again is streamed; one drawn unchanged for SteadyFrames goes into its batch's kept
    // part, in the ordered batches (see-through, backdrop) only while every mesh before it there does
    // too. The top of the stack sways for ever: waiting keeps a piece that rests now and then from
    // making the kept part over every time.
    for (auto& placed : placedRecords_) placed.clear();
    auto add = [&](std::uint32_t i, bool untested) {
        const SceneCache::Record& record = records[i];
        const Pose& pose = scene_->nodes[record.node].world;
        const Color& color = record.renderer->GetColor();
        SceneCache::Lit& lit = scene_->lit[i];
        if (lit.steadyFrames < SteadyFrames) ++lit.steadyFrames;
        if (lit.mesh.get() != record.mesh || !(lit.pose == pose) || lit.color != color ||
            lit.view != camera_.rotation) {
            lit.mesh = record.renderer->GetMesh();
            lit.pose = pose;
            lit.color = color;
            lit.view = camera_.rotation;
            lit.vertices.clear();
            lit.faces.clear();
            const Mesh& mesh = *record.mesh;
            lit.seeThrough = Light(mesh.Vertices(), mesh.Normals(), mesh.Indices(), pose, color,
                                   mesh.Colors(), lit.vertices, lit.faces);
            lit.stamp = ++lastStamp_;
            lit.steadyFrames = 0;
        }
        ++meshesDrawn_;
        if (lit.faces.empty()) return;
        const std::size_t into = lit.seeThrough ? 1 : untested ? 2 : 0;
        backdropUntested_ += into == 2;
        std::vector<Placed>& placed = placedRecords_[into];
        const bool ordered = into != 0;
        placed.push_back(
            {i, lit.steadyFrames >= SteadyFrames && (!ordered || placed.empty() || placed.back().keep)});
    };
    auto append = [&](MeshBatch& batch, const SceneCache::Lit& lit) {
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), lit.vertices.begin(), lit.vertices.end());
        const std::size_t first = batch.indices.size();
        batch.indices.resize(first + lit.faces.size());
        std::uint32_t* out = batch.indices.data() + first;
        for (const std::uint32_t f : lit.faces) *out++ = f + base;
    };
    shown_.clear();
    shownBoxes_.clear();
    depthReach_.known = true;
    auto reachTo = [&](const Bounds& box) {
        const auto [nearest, farthest] = AlongView(box);
        depthReach_.nearest = std::min(depthReach_.nearest, nearest);
        depthReach_.farthest = std::max(depthReach_.farthest, farthest);
    };
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        if (records[i].backdrop >= 0 || !inView(records[i])) continue;
        shown_.push_back(i);
        const Pose& pose = scene_->nodes[records[i].node].world;
        shownBoxes_.push_back(WorldBox(records[i].mesh->LocalBounds(), pose));
        reachTo(shownBoxes_.back());
    }
    // The backdrop goes without the depth test up to its first part that could hide another mesh (a
    // piece fallen behind the table or through the floor); from there on it is depth-tested, so what
    // lies in front of that part is not painted over by what lies behind.
    bool untested = true;
    for (const std::uint32_t i : scene_->backdrops) {
        const SceneCache::Record& record = records[i];
        if (!inView(record)) continue;
        const Bounds box = WorldBox(record.mesh->LocalBounds(), scene_->nodes[record.node].world);
        if (untested) {
            untested = std::none_of(shownBoxes_.begin(), shownBoxes_.end(),
                                    [&](const Bounds& behind) { return MayHide(box, behind); });
        }
        add(i, untested);
        // Drawn without the depth test (opaque, while nothing it could hide lies behind), it writes no
        // depth either: only a tested part needs room in the range a frame that keeps depth takes.
        if (!untested || scene_->lit[i].seeThrough) reachTo(box);
        CoverSky(i, box);
    }
    for (const std::uint32_t i : shown_) add(i, false);
    // A kept part is copied and uploaded again only when the meshes that make it are not the ones (or
    // not in the order) it was made of.
    keptInFrame_ = true;
    for (std::size_t k = 0; k < placedRecords_.size(); ++k) {
        std::vector<std::uint64_t>& now = keptNow_[k];
        now.clear();
        for (const Placed& p : placedRecords_[k]) {
            if (p.keep) {
                now.push_back(scene_->lit[p.record].stamp);
            } else {
                append(batches_[k], scene_->lit[p.record]);
            }
        }
        if (now == keptStamps_[k]) continue;
        keptStamps_[k].swap(now);
        keptChanged_[k] = true;
        kept_[k].vertices.clear();
        kept_[k].indices.clear();
        for (const Placed& p : placedRecords_[k]) {
            if (p.keep) append(kept_[k], scene_->lit[p.record]);
        }
    }
    canvases_.assign(scene_->canvases.begin(), scene_->canvases.end());
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                : a->EnableSequence() < b->EnableSequence();
    });
    for (Canvas* canvas : canvases_) DrawCanvas(canvas->GetGameObject());
    End();
}

}  // namespace Engine
