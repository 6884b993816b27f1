#include "platform/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/BufferAge.h"
#include "platform/sdl/FrameReadBack.h"

namespace Engine {

namespace {

// A browser submits a frame's WebGL commands itself when the animation frame returns; a flush of our own
// there is one more round trip to the process that draws.
#if defined(__EMSCRIPTEN__)
constexpr bool FlushesFrames = false;
#else
constexpr bool FlushesFrames = true;
#endif

using Matrix = std::array<float, 16>;  // column major

/// The renderer whose frame the window's colour buffer holds; any other draws its next frame whole.
const GlRenderer* frameOwner = nullptr;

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

}  // namespace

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

GlRenderer::GlRenderer() : GlRenderer(LoadFont(GlyphAtlas::FindDefaultFont())) {}

GlRenderer::GlRenderer(FontLoad font) : ui_(std::move(font.atlas)) {
    if (!font.error.empty()) Log::Error(font.error);
}

GlRenderer::~GlRenderer() {
    // Another renderer made later at the same address must not take the frame for its own.
    if (frameOwner == this) frameOwner = nullptr;
}

void GlRenderer::ForgetFrame() {
    if (frameOwner == this) frameOwner = nullptr;
    depth_.Forget();
}

void GlRenderer::Begin(int width, int height, const CameraView& camera) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    view_.Set(camera, width_, height_);
    lighting_.Aim(camera.rotation);
    meshesDrawn_ = 0;
    backdropUntested_ = 0;
    drawing_ = false;
    depthReach_ = {};
    sky_.Clear();
    batches_.Clear();
    textured_.Clear();
    textures_.Sweep();
    ui_.Clear();
}

void GlRenderer::AddMesh(std::span<const Vector3> positions, std::span<const Vector3> normals,
                         std::span<const std::uint32_t> indices, const Vector3& position,
                         const Quaternion& rotation, const Vector3& scale, const Color& color,
                         std::span<const Color> colors) {
    if (colors.size() != positions.size()) colors = {};
    MeshBatch& batch = batches_.Streamed(MeshLighting::SeeThrough(color, colors) ? MeshBatches::SeeThrough
                                                                                 : MeshBatches::Opaque);
    lighting_.Light(positions, normals, indices, {position, rotation, scale}, color, colors, batch.vertices,
                    batch.indices);
}

void GlRenderer::AddRect(Vector2 min, Vector2 max, const Color& color) {
    ui_.AddRect(min, max, color);
}

void GlRenderer::AddRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color) {
    ui_.AddRoundedRect(min, max, radius, color);
}

void GlRenderer::AddPicture(Vector2 min, Vector2 max, const std::shared_ptr<const Sprite>& sprite,
                            const Color& color) {
    const GlTextures::Texture texture = textures_.Get(sprite);
    ui_.AddPicture(min, max, texture.name, texture.serial, color);
}

void GlRenderer::AddText(std::string_view text, float fontSize, Vector2 min, Vector2 max, float alignX,
                         float alignY, const Color& color) {
    ui_.AddText(text, fontSize, min, max, alignX, alignY, color);
}

void GlRenderer::End() {
    // Every upload before the frame's first drawing, so none falls between two drawing calls: a
    // browser's WebGL may have to end the pass it draws in to copy data into a buffer, then load the
    // frame again to go on.
    verticesUploaded_ = batches_.Upload();
    verticesUploaded_ += textured_.Upload();
    verticesUploaded_ += ui_.Upload();

    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    // The background covers every pixel, so only depth needs clearing. It is drawn first and without a
    // depth test: shading a pixel the meshes then cover again costs less than testing each one.
    const CameraView& camera = view_.Camera();
    const float nearPlane = camera.nearClip, farPlane = std::max(camera.farClip, nearPlane + 1e-4f);
    const float depthScale = 1.0f / (farPlane - nearPlane), wholeOffset = -nearPlane * depthScale;
    const float depthOffset =
        depth_.Prepare(depthReach_, nearPlane, farPlane, depthScale, wholeOffset, width_, height_);
    // What the back buffer already holds is kept, but for the rectangle around what changed since.
    FrameDamage::Rect redraw{0, 0, width_, height_};
    if (drawing_) {
        int age = BufferAge::Query();
        if (age < 0) age = keepFrame_ ? 1 : 0;
        if (frameOwner != this) damage_.Forget();
        redraw = damage_.Redraw(age);
    } else {
        damage_.Forget();
    }
    frameOwner = this;
    const bool partial = !(redraw == FrameDamage::Rect{0, 0, width_, height_});
    pixelsRedrawn_ = redraw.Empty() ? 0L : static_cast<long>(redraw.x1 - redraw.x0) * (redraw.y1 - redraw.y0);
    const Color base = camera.background;
    sky_.Draw(shaders_, base, Color::Lerp(base, Color::White(), camera.backgroundGradient), width_, height_,
              redraw.x0, redraw.y0, redraw.x1, redraw.y1);
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(redraw.x0, redraw.y0, std::max(0, redraw.x1 - redraw.x0),
                  std::max(0, redraw.y1 - redraw.y0));
    }

    // The backdrop's triangles take the rasteriser's quickest path, as the background's do; what they
    // paint over was shaded all the same, hence the rows of background left out.
    const float aspect = static_cast<float>(width_) / height_;
    const Matrix vp = ViewProjection(camera, aspect, depthScale, depthOffset);
    // The backdrop drawn without the depth test writes no depth, so it took no part of a slice: its
    // depths stay those of the whole range, which clips it only at the camera's own planes.
    const Matrix untestedVp = ViewProjection(camera, aspect, depthScale, wholeOffset);
    meshDrawCalls_ = batches_.Draw(shaders_, vp.data(), untestedVp.data(), depthOffset != wholeOffset);
    meshDrawCalls_ += textured_.Draw(shaders_, vp.data());

    ui_.Draw(shaders_, width_, height_);
    if (partial) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Submit the frame now. A window's swap would, but an offscreen surface's swap does nothing at all:
    // without this the driver would record frame after frame over the last and never draw or free them.
    // The window then waits only for the frame before this one (see SdlBackend::Present), so on a
    // software renderer the next frame's scene walk and the driver's work on its triangles (shading,
    // clipping and binning, on this thread) overlap this frame's rasterisation in the driver's threads.
    if constexpr (FlushesFrames) glFlush();
}

void GlRenderer::ReadPixels(FrameImage& into) {
    FrameReadBack::Read(width_, height_, into);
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
            if (const auto& sprite = image->GetSprite(); sprite && !sprite->Pixels().empty()) {
                AddPicture(min, max, sprite, color);
            } else if (image->CornerRadius() > 0) {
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
        view.backgroundGradient = camera->BackgroundGradient();
    }
    Begin(width, height, view);
    drawing_ = true;
    damage_.Begin(view_.Camera(), width_, height_);
    RefreshScene(runtime);
    // A tall stack is mostly below the view: what the camera cannot see costs nothing.
    const auto& records = scene_->records;
    auto inView = [&](const SceneCache::Record& record) {
        const WorldPose& pose = scene_->nodes[record.node].world;
        return view_.InView(record.mesh->LocalBounds(), pose.position, pose.rotation, pose.scale);
    };
    // A record lit again is streamed; one drawn unchanged for SteadyFrames goes into its batch's kept
    // part, in the ordered batches (see-through, backdrop) only while every mesh before it there does
    // too. The top of the stack sways for ever: waiting keeps a piece that rests now and then from
    // making the kept part over every time.
    auto add = [&](std::uint32_t i, bool untested) {
        const SceneCache::Record& record = records[i];
        const WorldPose& pose = scene_->nodes[record.node].world;
        const Color& color = record.renderer->GetColor();
        SceneCache::Lit& lit = scene_->lit[i];
        if (lit.steadyFrames < SteadyFrames) ++lit.steadyFrames;
        if (lit.mesh.get() != record.mesh || !(lit.pose == pose) || lit.color != color ||
            lit.view != view_.Camera().rotation) {
            lit.mesh = record.renderer->GetMesh();
            lit.pose = pose;
            lit.color = color;
            lit.view = view_.Camera().rotation;
            lit.vertices.clear();
            lit.faces.clear();
            const Mesh& mesh = *record.mesh;
            lit.seeThrough = lighting_.Light(mesh.Vertices(), mesh.Normals(), mesh.Indices(), pose, color,
                                             mesh.Colors(), lit.vertices, lit.faces);
            lit.stamp = ++lastStamp_;
            lit.steadyFrames = 0;
        }
        ++meshesDrawn_;
        if (lit.faces.empty()) return;
        const std::size_t into = lit.seeThrough ? MeshBatches::SeeThrough
                                 : untested     ? MeshBatches::Backdrop
                                                : MeshBatches::Opaque;
        backdropUntested_ += into == MeshBatches::Backdrop;
        batches_.Place(into, i, lit.steadyFrames >= SteadyFrames);
    };
    shown_.clear();
    shownBoxes_.clear();
    depthReach_.known = true;
    auto reachTo = [&](const Bounds& box) {
        const auto [nearest, farthest] = view_.AlongView(box);
        depthReach_.nearest = std::min(depthReach_.nearest, nearest);
        depthReach_.farthest = std::max(depthReach_.farthest, farthest);
    };
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        if (records[i].backdrop >= 0 || !inView(records[i])) continue;
        shown_.push_back(i);
        shownBoxes_.push_back(scene_->nodes[records[i].node].world.Place(records[i].mesh->LocalBounds()));
        reachTo(shownBoxes_.back());
    }
    // The backdrop goes without the depth test up to its first part that could hide another mesh (a
    // piece fallen behind the table or through the floor); from there on it is depth-tested, so what
    // lies in front of that part is not painted over by what lies behind.
    bool untested = true;
    for (const std::uint32_t i : scene_->backdrops) {
        const SceneCache::Record& record = records[i];
        if (!inView(record)) continue;
        const Bounds box = scene_->nodes[record.node].world.Place(record.mesh->LocalBounds());
        if (untested) {
            untested = std::none_of(shownBoxes_.begin(), shownBoxes_.end(),
                                    [&](const Bounds& behind) { return view_.MayHide(box, behind); });
        }
        add(i, untested);
        // Drawn without the depth test (opaque, while nothing it could hide lies behind), it writes no
        // depth either: only a tested part needs room in the range a frame that keeps depth takes.
        if (!untested || scene_->lit[i].seeThrough) reachTo(box);
        sky_.Cover(scene_->lit[i], box, view_, width_);
    }
    // A mesh with a picture on it is drawn apart, after the others, and lit again every frame.
    std::size_t textured = 0;
    for (const std::uint32_t i : shown_) {
        const MeshRenderer& renderer = *records[i].renderer;
        const GlTextures::Texture texture = renderer.GetTexture() && !records[i].mesh->Uvs().empty()
                                                ? textures_.Get(renderer.GetTexture())
                                                : GlTextures::Texture{};
        if (!texture.name) {
            add(i, false);
            continue;
        }
        textured_.Add(lighting_, *records[i].mesh, scene_->nodes[records[i].node].world, renderer.GetColor(),
                      texture.name);
        shown_[textured++] = i;  // the textured ones gathered at the front, for the damage below
        ++meshesDrawn_;
    }
    batches_.Gather(scene_->lit);
    // In the order drawn: each batch's kept part, then its streamed part.
    for (const std::size_t k : {MeshBatches::Backdrop, MeshBatches::Opaque, MeshBatches::SeeThrough}) {
        for (const bool kept : {true, false}) {
            for (const MeshBatches::Placed& p : batches_.PlacedIn(k)) {
                if (p.keep != kept) continue;
                const SceneCache::Record& record = records[p.record];
                damage_.AddMesh(scene_->lit[p.record].stamp * 4 + k,
                                scene_->nodes[record.node].world.Place(record.mesh->LocalBounds()), view_);
            }
        }
    }
    // Drawn last, and made again every frame: each frame's key is new, so the rectangles around where
    // they were and where they are both count as changed.
    for (std::size_t k = 0; k < textured; ++k) {
        const SceneCache::Record& record = records[shown_[k]];
        damage_.AddMesh(++lastStamp_ * 4 + 3,
                        scene_->nodes[record.node].world.Place(record.mesh->LocalBounds()), view_);
    }
    canvases_.assign(scene_->canvases.begin(), scene_->canvases.end());
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                : a->EnableSequence() < b->EnableSequence();
    });
    for (Canvas* canvas : canvases_) DrawCanvas(canvas->GetGameObject());
    damage_.AddUi(ui_.Vertices());
    End();
}

}  // namespace Engine
