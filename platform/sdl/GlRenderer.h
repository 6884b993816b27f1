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
#include "platform/sdl/CameraView.h"
#include "platform/sdl/DepthSlices.h"
#include "platform/sdl/FrameDamage.h"
#include "platform/sdl/FrameImage.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlTextures.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/MeshBatches.h"
#include "platform/sdl/MeshLighting.h"
#include "platform/sdl/SceneCache.h"
#include "platform/sdl/SkyBackground.h"
#include "platform/sdl/TexturedMeshes.h"
#include "platform/sdl/UiBatch.h"
#include "platform/sdl/ViewVolume.h"

namespace Engine {

class Canvas;
class GameObject;
class Sprite;
class Runtime;

/// Draws frames with OpenGL ES 3.0 on the current context: the background (left out of the rows
/// the backdrop's boxes cover from side to side), the meshes (lit per
/// vertex by one directional light plus ambient; the backdrop, then the opaque ones together, then the
/// see-through ones; faces turned away from the camera are culled), then the UI (coloured rectangles and
/// distance-field text in the order added, a draw call for each run of either). Owned by the window backend;
/// needs its context current. A frame is `Begin`, any number of `Add...` calls, `End`. Buffers are kept
/// between frames, so a frame no bigger than the last allocates nothing. What `Draw` finds unchanged since
/// the frames before (the room, the settled stack) stays in buffers of its own on the GPU and is uploaded
/// again only when that set changes; only what moved is streamed each frame, into one of a few buffers used
/// in turn, so no upload waits for a frame still drawing from the buffer it writes.
///
/// This class walks the scene and orders a frame; each part of the work has a class of its own:
/// GlShaders (the programs), SceneCache (what the scene holds, kept between frames), ViewVolume (what the
/// camera sees), MeshLighting (placing, lighting and back-face culling), SkyBackground (the gradient and
/// the rows the backdrop covers), MeshBatches (the kept and streamed batches on the GPU), TexturedMeshes
/// and GlTextures (meshes with a picture on them, drawn after the others), DepthSlices (the depth buffer
/// kept between frames), FrameDamage (what changed since the frame the back buffer holds), UiBatch
/// (rectangles, pictures and text) and FrameReadBack.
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
    /// Button is pressed shows darker; one whose Button is not interactable shows faded. An Image with a
    /// sprite that has pixels shows the picture stretched over it, tinted by its colour (square corners).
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
    /// A picture stretched over a screen rectangle, tinted by `color`; a sprite without pixels draws
    /// the plain colour.
    void AddPicture(Vector2 min, Vector2 max, const std::shared_ptr<const Sprite>& sprite,
                    const Color& color);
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
    void KeepDepthBetweenFrames(bool keep) { depth_.Keep(keep); }
    /// Whether the window's back buffer holds the frame drawn before when the driver does not say how
    /// old it is (Mesa's software renderer keeps it; see KeepDepthBetweenFrames). Where the back buffer
    /// holds an earlier frame (this, or the age EGL_EXT_buffer_age reports), `Draw` redraws only the
    /// rectangle around what changed since that frame (see FrameDamage), leaving the rest of the buffer
    /// as it was: the same pixels as drawing it all again. Off by default.
    void KeepFrameBetweenFrames(bool keep) { keepFrame_ = keep; }
    /// Other code drew into the window since the last frame: the next is drawn whole, depth cleared.
    void ForgetFrame();
    /// Pixels the last frame drew: the whole screen, or the rectangle `Draw` redrew.
    long PixelsRedrawn() const { return pixelsRedrawn_; }
    /// Frames since this renderer was made whose depth buffer it cleared.
    int DepthClears() const { return depth_.Clears(); }

    /// Frames a mesh is drawn unchanged before it goes into the part kept on the GPU.
    static constexpr int SteadyFrames = 30;

    /// The font atlas, or null when no font was found (text is then not drawn).
    const GlyphAtlas* Atlas() const { return ui_.Atlas(); }
    /// Draw calls issued for meshes in the last frame: for each of the backdrop drawn without the depth
    /// test, the opaque meshes and the see-through ones, one for its part kept on the GPU and one for its
    /// streamed part; none for a part left empty.
    int MeshDrawCalls() const { return meshDrawCalls_; }
    /// Vertices uploaded in the last frame: of the meshes' kept parts that changed, their streamed
    /// parts, and of the UI when it changed.
    int VerticesUploaded() const { return verticesUploaded_; }
    /// Backdrop meshes (see MeshRenderer::SetBackdropOrder) `Draw` drew without the depth test last time.
    int BackdropMeshesUntested() const { return backdropUntested_; }
    /// Textures of pictures held on the GPU now.
    std::size_t TexturesHeld() const { return textures_.Count(); }
    /// Meshes `Draw` passed on to the frame last time; those wholly outside the camera's view are not.
    int MeshesDrawn() const { return meshesDrawn_; }
    /// Rows of the screen the background was not drawn in last frame: the backdrop's closed convex
    /// shapes (boxes) covered them from side to side.
    int SkyRowsCovered() const { return sky_.RowsCovered(); }

private:
    /// Brings the cache up to date with the scene: found again after a change of its structure, else
    /// only the world poses of the transforms that moved and of what lies under them worked out again.
    void RefreshScene(Runtime& runtime);
    void DrawCanvas(GameObject& object);

    GlShaders shaders_;
    MeshBatches batches_;
    GlTextures textures_;
    TexturedMeshes textured_;
    SkyBackground sky_;
    UiBatch ui_;
    MeshLighting lighting_;
    ViewVolume view_;
    DepthSlices depth_;
    FrameDamage damage_;
    bool keepFrame_ = false;
    bool drawing_ = false;  // the frame is made by `Draw`, whose damage is known
    long pixelsRedrawn_ = 0;
    int width_ = 0, height_ = 0;
    float uiScale_ = 1.0f;
    int meshDrawCalls_ = 0;
    int verticesUploaded_ = 0;
    int meshesDrawn_ = 0;
    int backdropUntested_ = 0;
    /// Along the view from the camera, how far what `Draw` passes on to this frame reaches; unknown for
    /// a frame made by `Begin`, the `Add...` calls and `End`.
    DepthSlices::Reach depthReach_;
    std::uint64_t lastStamp_ = 0;  // of the last lighting made for the scene cache
    std::vector<Canvas*> canvases_;
    std::vector<std::uint32_t> shown_;  // ordinary records in view
    std::vector<Bounds> shownBoxes_;    // their world boxes
    std::unique_ptr<SceneCache> scene_;
};

}  // namespace Engine
