#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Bounds.h"
#include "platform/sdl/FrameImage.h"
#include "platform/sdl/GlyphAtlas.h"

namespace Engine {

class Canvas;
class GameObject;
class Runtime;

/// Where the orthographic camera stands and what it frames.
struct CameraView {
    Vector3 position{0, 0, -10};
    Quaternion rotation = Quaternion::Identity();
    /// Half the visible height (unit: world units).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Shown where nothing is drawn: a vertical gradient from this colour (bottom) to a lighter one.
    Color background = Color::FromBytes(250, 214, 165);
};

/// Draws frames with OpenGL ES 3.0 on the current context: the background gradient (left out of the rows
/// the backdrop's boxes cover from side to side), the meshes (lit per
/// vertex by one directional light plus ambient; the backdrop, then the opaque ones together, then the
/// see-through ones; faces turned away from the camera are culled), then the UI (coloured rectangles and
/// distance-field text in the order added, a draw call for each run of either). Owned by the window backend;
/// needs its context current. A frame is `Begin`, any number of `Add...` calls, `End`. Buffers are kept
/// between frames, so a frame no bigger than the last allocates nothing. What `Draw` finds unchanged since
/// the frames before (the room, the settled stack) stays in buffers of its own on the GPU and is uploaded
/// again only when that set changes; only what moved is streamed each frame, into one of a few buffers used
/// in turn, so no upload waits for a frame still drawing from the buffer it writes.
class GlRenderer {
public:
    /// A font atlas built away from the renderer, or why there is none.
    struct FontLoad {
        std::unique_ptr<GlyphAtlas> atlas;
        std::string error;
    };
    /// Builds the atlas of `fontFile` (empty: no font was found). Touches no GL state and logs nothing,
    /// so it may run on another thread while the window and its context are made.
    static FontLoad LoadFont(const std::filesystem::path& fontFile);

    /// With the default font, built here.
    GlRenderer();
    /// With a font loaded beforehand; its error, if any, is logged now.
    explicit GlRenderer(FontLoad font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the loaded scenes into the default framebuffer of `width` x `height` pixels: the main
    /// camera's view of every active, enabled MeshRenderer, then the root canvases in sort order (equal
    /// orders: the one enabled later on top), each one's Images and Texts in tree order. An Image whose
    /// Button is pressed shows darker; one whose Button is not interactable shows faded.
    /// UI positions and sizes are screen units, `uiScale` pixels each.
    void Draw(Runtime& runtime, int width, int height, float uiScale = 1.0f);

    void Begin(int width, int height, const CameraView& camera);
    /// One mesh placed in the world: world = position + rotation * (scale * local), coloured `color` times
    /// its vertex colours when it has one per vertex. Drawn see-through when any of those alphas is below
    /// 1. Copies what it needs.
    void AddMesh(std::span<const Vector3> positions, std::span<const Vector3> normals,
                 std::span<const std::uint32_t> indices, const Vector3& position, const Quaternion& rotation,
                 const Vector3& scale, const Color& color, std::span<const Color> colors = {});
    /// A filled screen rectangle (pixels, origin bottom left), drawn in call order with the text.
    void AddRect(Vector2 min, Vector2 max, const Color& color);
    /// The same with corners rounded by `radius` (pixels; clamped to half the shorter side), its edge
    /// faded over one pixel so it never shows steps.
    void AddRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color);
    /// Text laid out in the rectangle, one line per '\n': `alignX`/`alignY` 0 left/bottom, 0.5 centre,
    /// 1 right/top. A soft shadow keeps it legible on any background.
    void AddText(std::string_view text, float fontSize, Vector2 min, Vector2 max, float alignX, float alignY,
                 const Color& color);
    void End();
    /// Reads the frame just drawn (before the swap) into `into`, opaque, top row first.
    void ReadPixels(FrameImage& into);

    /// Whether the window's depth buffer keeps what a frame left in it until the next one draws (Mesa's
    /// software renderer does; the GL specifications leave it undefined after a swap, and a graphics
    /// chip clears it faster than it could keep it). Then the frames `Draw` makes are depth tested in
    /// slices of the depth range, each nearer the camera than the frame before, and the depth buffer is
    /// cleared only when the range is used up: a clear costs the software renderer about a tenth of a
    /// frame. Off by default.
    void KeepDepthBetweenFrames(bool keep) { keepDepth_ = keep; }
    /// Frames since this renderer was made whose depth buffer it cleared.
    int DepthClears() const { return depthClears_; }

    /// Frames a mesh is drawn unchanged before it goes into the part kept on the GPU.
    static constexpr int SteadyFrames = 30;

    /// The font atlas, or null when no font was found (text is then not drawn).
    const GlyphAtlas* Atlas() const { return atlas_.get(); }
    /// Draw calls issued for meshes in the last frame: for each of the backdrop drawn without the depth
    /// test, the opaque meshes and the see-through ones, one for its part kept on the GPU and one for its
    /// streamed part; none for a part left empty.
    int MeshDrawCalls() const { return meshDrawCalls_; }
    /// Vertices uploaded in the last frame: of the meshes' kept parts that changed, their streamed
    /// parts, and of the UI when it changed.
    int VerticesUploaded() const { return verticesUploaded_; }
    /// Backdrop meshes (see MeshRenderer::SetBackdropOrder) `Draw` drew without the depth test last time.
    int BackdropMeshesUntested() const { return backdropUntested_; }
    /// Meshes `Draw` passed on to the frame last time; those wholly outside the camera's view are not.
    int MeshesDrawn() const { return meshesDrawn_; }
    /// Rows of the screen the background was not drawn in last frame: the backdrop's closed convex
    /// shapes (boxes) covered them from side to side.
    int SkyRowsCovered() const { return skyRowsCovered_; }

private:
    struct Gl;
    struct MeshVertex {
        float x, y, z;                      // world space
        std::array<std::uint8_t, 4> color;  // lit
    };
    /// Meshes copied in world space, indices already relative to the batch.
    struct MeshBatch {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    /// A lit record `Draw` puts in a batch, and whether it goes into the batch's kept part.
    struct Placed {
        std::uint32_t record;
        bool keep;
    };
    struct UiVertex {
        float x, y, u, v;
        std::array<std::uint8_t, 4> color;
        float scale, offset;  // coverage = distance field * scale + offset
        bool operator==(const UiVertex&) const = default;
    };
    /// An object's place in the world: world = position + rotation * (scale * local).
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool operator==(const Pose&) const = default;
    };
    /// What a frame draws of the scene, kept between frames (see GlRenderer.cpp).
    struct SceneCache;
    /// Brings the cache up to date with the scene: found again after a change of its structure, else
    /// only the world poses of the transforms that moved and of what lies under them worked out again.
    void RefreshScene(Runtime& runtime);
    /// Whether a mesh with local box `local`, placed like AddMesh places it, may show in the view.
    bool InView(const Bounds& local, const Vector3& position, const Quaternion& rotation,
                const Vector3& scale) const;
    /// Whether anything inside `behind` could be hidden by something inside `front` (world boxes).
    bool MayHide(const Bounds& front, const Bounds& behind) const;
    /// How far a world box reaches along the view from the camera: nearest and farthest.
    std::pair<float, float> AlongView(const Bounds& box) const;
    /// Notes the rows of the screen the backdrop mesh of `record`, lit this frame, with world box
    /// `box`, is sure to cover.
    void CoverSky(std::uint32_t record, const Bounds& box);
    /// The rows (first, one past the last) the background need not be drawn in: every pixel there is
    /// covered by a shape noted by CoverSky.
    std::pair<int, int> SkyRowsToLeaveOut();
    /// Places, lights and culls a mesh as AddMesh does, appending its corners to `vertices` and its
    /// faces to `faces` (indices counted from the start of `vertices`). Whether it is see-through.
    bool Light(std::span<const Vector3> positions, std::span<const Vector3> normals,
               std::span<const std::uint32_t> indices, const Pose& pose, const Color& color,
               std::span<const Color> colors, std::vector<MeshVertex>& vertices,
               std::vector<std::uint32_t>& faces);
    void DrawCanvas(GameObject& object);
    void AddTextLine(std::string_view line, float fontSize, float x, float y, const Color& color);
    void PushVertex(float x, float y, const Color& c);
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  const Color& c, float scale, float offset);

    std::unique_ptr<Gl> gl_;
    std::unique_ptr<GlyphAtlas> atlas_;
    int width_ = 0, height_ = 0;
    CameraView camera_;
    int meshDrawCalls_ = 0;
    int verticesUploaded_ = 0;
    int meshesDrawn_ = 0;
    int backdropUntested_ = 0;
    int depthClears_ = 0;
    int skyRowsCovered_ = 0;
    bool keepDepth_ = false;
    /// Along the view from the camera, how far what `Draw` passes on to this frame reaches; unknown for
    /// a frame made by `Begin`, the `Add...` calls and `End`.
    struct DepthReach {
        bool known = false;
        float nearest = std::numeric_limits<float>::infinity();  // none yet while nearest > farthest
        float farthest = -std::numeric_limits<float>::infinity();
    } depthReach_;
    /// The nearest depth value (0 near, 1 far) any frame since the last clear may have left in the
    /// buffer; below 0 when the next frame must clear it.
    float depthFloor_ = -1;
    int depthWidth_ = 0, depthHeight_ = 0;
    Vector3 cameraRight_, cameraUp_, cameraForward_;  // unit vectors in world space
    float viewHalfWidth_ = 0, viewHalfHeight_ = 0;
    float uiScale_ = 1.0f;

    Vector3 light_, view_, half_;  // unit vectors in world space

    // Frame buffers, reused.
    // The batches' streamed parts: opaque, see-through, backdrop drawn without the depth test.
    std::array<MeshBatch, 3> batches_;
    // Each batch's part kept on the GPU: its meshes, which lighting made them (one stamp per making, in
    // the order drawn), and whether the GPU's copy is out of date. Drawn only in frames `Draw` makes.
    std::array<MeshBatch, 3> kept_;
    std::array<std::vector<std::uint64_t>, 3> keptStamps_, keptNow_;
    std::array<bool, 3> keptChanged_{};
    bool keptInFrame_ = false;
    std::array<std::vector<Placed>, 3> placedRecords_;
    std::uint64_t lastStamp_ = 0;
    std::vector<Vector3> placed_;       // the mesh being added, in world space
    std::vector<std::uint32_t> remap_;  // its vertex index -> the batch's, once a face that shows uses it
    std::vector<UiVertex> ui_;
    std::vector<UiVertex> uploadedUi_;  // what the UI's current buffer holds
    /// A run of its triangles that are all text or all rectangles.
    struct UiRun {
        std::uint32_t first, count;  // vertices
        bool text;
    };
    std::vector<UiRun> uiRuns_;  // of the uploaded UI
    std::vector<GlyphQuad> glyphs_;
    std::vector<Vector2> outline_;
    std::vector<Canvas*> canvases_;
    std::vector<std::uint32_t> shown_;                 // ordinary records in view
    std::vector<Bounds> shownBoxes_;                   // their world boxes
    std::vector<std::pair<float, float>> skyCovered_;  // rows (-1 bottom to 1 top) backdrop shapes cover
    std::vector<Vector2> screenCorners_;
    std::unique_ptr<SceneCache> scene_;
};

}  // namespace Engine
