#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"

// Counts the allocations the drawing thread makes while `countAllocations` is set; other threads (the
// audio and input libraries', the ad network's) allocate as they please meanwhile.
std::atomic<bool> countAllocations{false};
std::atomic<int> allocations{0};
std::thread::id countingThread;

// Not inlined either: a `malloc` seen through it would make every `delete` look mismatched to GCC.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (countAllocations && std::this_thread::get_id() == countingThread) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined, so the compiler does not pair a `new` it sees with the `free` inside.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// A camera over a red box, and two canvases: a full-width green bar (order 0) with a blue button on
// it, and a black label on a canvas of higher order drawn over the bar's right half.
struct Fixture {
    Engine::Button* button = nullptr;
    GameObject* box = nullptr;
    GameObject* hidden = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    Engine::Canvas* lower = nullptr;

    Engine::BuildList Scene() {
        Engine::BuildList list;
        list.Add("Drawing", [this](Engine::Scene&) {
            Engine::Camera::Settings cs;
            cs.orthographicSize = 4.8f;  // 100 px per unit on a 960 px screen
            cs.backgroundColor = Color(0.5f, 0.5f, 0.5f);
            GameObject::Create("Camera").AddComponent<Engine::Camera>(cs);
            auto& box = *(this->box = &GameObject::Create("Box"));
            box.GetTransform().SetPosition({0, 0, 10});
            box.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}),
                                                   Color(0.9f, 0.05f, 0.05f));
            auto& hidden = *(this->hidden = &GameObject::Create("Hidden"));
            hidden.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}), Color(0, 0, 0.9f));
            hidden.GetTransform().SetPosition({2, 0, 10});
            hidden.SetActive(false);
            // A small box under a moved, turned and shrunk parent, two levels down.
            auto& arm = *(this->arm = &GameObject::Create("Arm"));
            arm.GetTransform().SetPosition({-1.5f, 1.5f, 10});
            arm.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, 90));
            arm.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
            auto& wrist = GameObject::Create("Wrist", arm.GetTransform());
            wrist.GetTransform().SetLocalPosition({1, 0, 0});
            hand = &GameObject::Create("Hand", wrist.GetTransform());
            hand->GetTransform().SetLocalPosition({2, 0, 0});
            hand->AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}),
                                                     Color(0.05f, 0.05f, 0.9f));

            auto& canvasObject = GameObject::Create("Canvas");
            canvasObject.AddComponent<RectTransform>();
            lower = &canvasObject.AddComponent<Engine::Canvas>(0);
            auto& bar = GameObject::Create("Bar", canvasObject.GetTransform());
            bar.AddComponent<RectTransform>(
                RectTransform::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}});
            bar.AddComponent<Engine::Image>(Color(0.05f, 0.8f, 0.05f));
            auto& control = GameObject::Create("Button", bar.GetTransform());
            control.AddComponent<RectTransform>(
                RectTransform::Layout{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 60}});
            control.AddComponent<Engine::Image>(Color(0.1f, 0.1f, 0.9f));
            button = &control.AddComponent<Engine::Button>();

            auto& top = GameObject::Create("Top");
            top.AddComponent<RectTransform>();
            top.AddComponent<Engine::Canvas>(5);
            auto& label = GameObject::Create("Label", top.GetTransform());
            label.AddComponent<RectTransform>(
                RectTransform::Layout{{0.5f, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 100}});
            Engine::Text::Settings ts;
            ts.text = "HH\nHH";
            ts.fontSize = 40;
            ts.color = Color(0, 0, 0);
            ts.alignment = Engine::TextAnchor::MiddleCenter;
            label.AddComponent<Engine::Text>(ts);
        });
        return list;
    }
};

class SceneDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.mute = true;
        s.vsync = false;                  // frames as fast as they are drawn: some cases run many
        s.fixedFrameTime = 1.0f / 60.0f;  // and each of them one tick
        s.width = width_;
        s.height = height_;
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        backend_ = backend.get();
        backend_->SetCaptureFrames(true);
        Engine::RuntimeSettings rs;
        rs.buildList = fixture_.Scene();
        rs.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
        runtime_->RunFrame();
        runtime_->RunFrame();
    }
    const Engine::FrameImage& Frame() {
        runtime_->RunFrame();
        return backend_->CapturedFrame();
    }

    int width_ = 540;
    int height_ = 960;
    TestSupport::TempDirectory data_;
    Fixture fixture_;
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

// The camera's background colour fills the screen where nothing is drawn, from the bottom row to the top,
// unless the camera asks for a gradient towards white.
TEST_F(SceneDrawingTest, TheScreenIsClearedToTheCamerasBackgroundColourOrItsGradient) {
    for (const float gradient : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(gradient);
        Engine::Camera::Main()->SetBackgroundGradient(gradient);
        const Engine::FrameImage& f = Frame();
        for (const int y : {150, 500, 959}) {
            SCOPED_TRACE(y);
            // The grey 0.5 at the bottom edge, mixed towards white by `gradient` at the top edge.
            const float grey = 0.5f + 0.5f * gradient * (static_cast<float>(y) + 0.5f) / 960.0f;
            const float within = gradient == 0 ? 1.0f / 255 : 2.0f / 255;  // mediump interpolates
            const Color p = f.Pixel(5, y);
            EXPECT_NEAR(p.r, grey, within);
            EXPECT_NEAR(p.g, grey, within);
            EXPECT_NEAR(p.b, grey, within);
        }
    }
}

TEST_F(SceneDrawingTest, MeshesWhereTheCameraLooksUiOverThem) {
    const Engine::FrameImage& f = Frame();
    const Color box = f.Pixel(270, 480), hidden = f.Pixel(470, 480), background = f.Pixel(270, 150);
    EXPECT_GT(box.r, 0.5f);
    EXPECT_LT(box.g, 0.2f);
    EXPECT_NEAR(hidden.r, hidden.b, 0.05f);  // the inactive box is not drawn: background
    EXPECT_NEAR(background.g, 0.5f, 0.05f);
    EXPECT_GT(f.Pixel(135, 20).g, 0.6f);  // the bar, left half
    EXPECT_GT(f.Pixel(60, 50).b, 0.7f);   // the button on it
    // The higher canvas lies over the bar: its label's ink, centred in the right half, two lines.
    int ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 270; x < 540; ++x) ink += f.Pixel(x, y).g < 0.3f;
    }
    EXPECT_GT(ink, 400);
    EXPECT_GT(f.Pixel(528, 50).g, 0.6f);  // the label's box edge shows the bar
}

TEST_F(SceneDrawingTest, AMeshUnderPlacedParentsDrawsAtItsWorldPose) {
    const Engine::Vector3 at = fixture_.hand->GetTransform().Position();
    ASSERT_GT(std::abs(at.y - 1.5f), 1.0f);  // the turn took it off the arm's line
    auto pixel = [](float world, float centre) { return static_cast<int>(centre + 100 * world); };
    const Engine::FrameImage& f = Frame();
    const Color hand = f.Pixel(pixel(at.x, 270), pixel(at.y, 480));
    EXPECT_GT(hand.b, 0.5f);
    EXPECT_LT(hand.r, 0.2f);
    // The grey background, not blue: half a unit off its centre (it is half a unit wide, the parent's
    // scale), and where its offsets would land unturned.
    for (const Color c :
         {f.Pixel(pixel(at.x + 0.5f, 270), pixel(at.y, 480)), f.Pixel(pixel(0, 270), pixel(1.5f, 480))}) {
        EXPECT_NEAR(c.r, c.b, 0.05f);
    }
}

TEST_F(SceneDrawingTest, PressedAndDisabledButtonsLookDifferent) {
    const float normal = Frame().Pixel(60, 50).b;
    fixture_.button->SetInteractable(false);
    const float faded = Frame().Pixel(60, 50).b;
    EXPECT_LT(faded, normal - 0.2f);  // half clear over the green bar
    fixture_.button->SetInteractable(true);
    EXPECT_FLOAT_EQ(Frame().Pixel(60, 50).b, normal);
    // Hold the mouse down on the button (window y runs down from the top).
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60;
    e.button.y = 960 - 50;
    SDL_PushEvent(&e);
    EXPECT_LT(Frame().Pixel(60, 50).b, normal - 0.1f);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    EXPECT_FLOAT_EQ(Frame().Pixel(60, 50).b, normal);
}

TEST_F(SceneDrawingTest, TheUiScalesWithTheWindow) {
    runtime_.reset();
    width_ = 1080;
    height_ = 1920;
    SetUp();
    const Engine::FrameImage& f = Frame();
    ASSERT_EQ(f.height, 1920);
    EXPECT_GT(f.Pixel(270, 180).g, 0.6f);  // the bar is 200 px tall now
    EXPECT_LT(f.Pixel(270, 220).g, 0.6f);
    EXPECT_GT(f.Pixel(120, 100).b, 0.7f);  // so is the button, 40 px from the edge
    EXPECT_GT(f.Pixel(540, 960).r, 0.5f);  // the box stays in the middle
}

TEST_F(SceneDrawingTest, ACanvasLeavesWhenItsObjectIsInactive) {
    fixture_.lower->GetGameObject().SetActive(false);
    const Engine::FrameImage& f = Frame();
    EXPECT_LT(f.Pixel(135, 20).g, 0.6f);
}

// The window's renderer keeps what it found of the scene between frames. After each change it must draw
// what a renderer seeing the scene for the first time draws, and the change must show.
TEST_F(SceneDrawingTest, EachChangeOfTheSceneShowsInTheNextFrame) {
    auto meshOf = [](GameObject* o) { return o->GetComponent<Engine::MeshRenderer>(); };
    auto camera = []() -> Engine::Transform& { return Engine::Camera::Main()->GetTransform(); };
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        // The view moves over meshes that stand still: one leaves it as another comes back in.
        {"the camera moved off the box",
         [&] {
             camera().SetPosition({-3.5f, 0, 0});
         }},
        {"the camera moved off the hand, over the box again",
         [&] {
             camera().SetPosition({0, -2.5f, 0});
         }},
        {"the camera moved back over both",
         [&] {
             camera().SetPosition({0, 0, 0});
         }},
        {"a parent moved",
         [&] {
             fixture_.arm->GetTransform().SetPosition({-1.5f, -1.0f, 10});
         }},
        {"a parent moved more often than the renderer takes note of",
         [&] {
             for (int i = 0; i <= 1000; ++i)
                 fixture_.arm->GetTransform().SetPosition({-1.5f + 0.001f * static_cast<float>(i), 1.0f, 10});
         }},
        {"a colour set", [&] { meshOf(fixture_.box)->SetColor(Color(0.05f, 0.9f, 0.05f)); }},
        {"a mesh swapped",
         [&] {
             meshOf(fixture_.box)->SetMesh(Engine::MeshBuilder::Box({2, 2, 2}));
         }},
        {"an object activated", [&] { fixture_.hidden->SetActive(true); }},
        {"an object deactivated", [&] { fixture_.hidden->SetActive(false); }},
        {"a renderer disabled", [&] { meshOf(fixture_.box)->SetEnabled(false); }},
        {"a renderer enabled", [&] { meshOf(fixture_.box)->SetEnabled(true); }},
        {"an object moved under another parent",
         [&] { fixture_.box->GetTransform().SetParent(&fixture_.arm->GetTransform(), false); }},
        {"a parent deactivated", [&] { fixture_.arm->SetActive(false); }},
        {"a parent activated", [&] { fixture_.arm->SetActive(true); }},
        // Gone at the end of the frame, after it was drawn.
        {"an object destroyed",
         [&] {
             Engine::Destroy(*fixture_.box);
             Frame();
         }},
        // Round the box it is placed on, with no face in the same plane as the box's: two faces in one
        // plane are a tie that depths rounded once differently may settle the other way.
        {"a renderer added",
         [&] {
             fixture_.hidden->SetActive(true);
             GameObject::Create("Late", fixture_.hidden->GetTransform())
                 .AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1.2f, 3, 1.2f}),
                                                     Color(0.9f, 0.9f, 0));
         }},
        // The light turns with the camera: what stood still is lit anew.
        {"the camera turned", [&] { camera().SetRotation(Engine::Quaternion::Euler(10, 15, 0)); }},
    };
    // What stood still long enough is drawn from the part kept on the GPU, so each case starts with
    // all of it kept; what the change touched is streamed at first and kept again later.
    auto settle = [&] {
        backend_->SetCaptureFrames(false);
        for (int i = 0; i <= Engine::GlRenderer::SteadyFrames; ++i) runtime_->RunFrame();
        backend_->SetCaptureFrames(true);
    };
    auto drawnAfresh = [&] {
        // Made for this frame, it sees the scene for the first time.
        Engine::GlRenderer fresh;
        Engine::FrameImage expected;
        fresh.Draw(*runtime_, 540, 960);
        fresh.ReadPixels(expected);
        return expected.rgba;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        settle();
        const std::vector<std::uint8_t> before = Frame().rgba;
        c.apply();
        const std::vector<std::uint8_t> after = Frame().rgba;
        EXPECT_NE(after, before);
        EXPECT_TRUE(after == drawnAfresh());
        settle();
        EXPECT_TRUE(Frame().rgba == drawnAfresh()) << "once kept again";
    }
}

// The backdrop is painted back to front without the depth test while no other mesh could lie behind
// it, and depth-tested from its first part that could hide one.
TEST_F(SceneDrawingTest, TheBackdropHidesOnlyWhatLiesBehindIt) {
    const Color wallColor(0.1f, 0.6f, 0.1f), panelColor(0.6f, 0.4f, 0.9f);
    auto& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 30});
    auto& wallMesh = wall.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({8, 8, 1}), wallColor);
    // In front of the wall's lower half, later in the order.
    auto& panel = GameObject::Create("Panel");
    panel.GetTransform().SetPosition({0, -2, 20});
    auto& panelMesh =
        panel.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({8, 2, 1}), panelColor);
    Engine::GlRenderer renderer;
    Engine::FrameImage f;
    auto draw = [&] {
        renderer.Draw(*runtime_, 540, 960);
        renderer.ReadPixels(f);
    };
    draw();
    ASSERT_EQ(renderer.BackdropMeshesUntested(), 0);
    // Set on a scene already found: the renderer finds it again.
    wallMesh.SetBackdropOrder(0);
    panelMesh.SetBackdropOrder(1);
    auto pixel = [](float world, float centre) { return static_cast<int>(centre + 100 * world); };
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.35f && std::abs(a.g - b.g) < 0.35f && std::abs(a.b - b.b) < 0.35f;
    };
    const Color red(0.9f, 0.05f, 0.05f);
    const struct {
        const char* where;
        Engine::Vector3 box;
        Color seen;
        int untested;
    } cases[] = {
        {"in front of the panel", {0, -2, 10}, red, 2},
        {"between the wall and the panel, behind the panel", {0, -2, 25}, panelColor, 1},
        {"between the wall and the panel, above the panel", {0, 2, 25}, red, 2},
        {"behind the wall", {0, 2, 35}, wallColor, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        fixture_.box->GetTransform().SetPosition(c.box);
        draw();
        EXPECT_EQ(renderer.BackdropMeshesUntested(), c.untested);
        const Color seen = f.Pixel(pixel(c.box.x, 270), pixel(c.box.y, 480));
        EXPECT_TRUE(near(seen, c.seen)) << seen.r << " " << seen.g << " " << seen.b;
        // The panel lies over the wall whichever way the wall is drawn.
        EXPECT_TRUE(near(f.Pixel(pixel(2.2f, 270), pixel(-2, 480)), panelColor));
        EXPECT_TRUE(near(f.Pixel(pixel(2.2f, 270), pixel(2, 480)), wallColor));
    }
}

// Frames that keep the depth buffer instead of clearing it: each frame's depths lie nearer the camera
// than any frame's before, so what the frames before left there never hides what this one draws.
TEST_F(SceneDrawingTest, FramesThatKeepTheDepthBufferHideOnlyWhatThisFrameCovers) {
    // A short depth range, so that the buffer's range is used up and cleared every few frames.
    Engine::Camera::Main()->SetClipPlanes(0.3f, 40.0f);
    auto& other = GameObject::Create("Other");
    other.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}), Color(0.05f, 0.9f, 0.05f));
    Engine::GlRenderer renderer, otherRenderer;
    renderer.KeepDepthBetweenFrames(true);
    Engine::FrameImage f;
    auto reddish = [](const Color& c) { return c.r > 0.4f && c.g < 0.2f; };
    auto greenish = [](const Color& c) { return c.g > 0.4f && c.r < 0.2f; };
    constexpr int frames = 60;
    for (int i = 0; i < frames; ++i) {
        SCOPED_TRACE(i);
        // The red box stays at depth 10; the green one, overlapping its right side, is in turn in
        // front of it and behind it, its whole face where the frame before had the other's.
        const bool greenInFront = i % 2 == 0;
        other.GetTransform().SetPosition({0.6f, 0, greenInFront ? 8.0f : 12.0f});
        // Now and then another renderer, depth tested over the whole range, draws in between.
        if (i % 20 == 19) otherRenderer.Draw(*runtime_, 540, 960);
        renderer.Draw(*runtime_, 540, 960);
        renderer.ReadPixels(f);
        EXPECT_TRUE(reddish(f.Pixel(250, 480)));   // red alone
        EXPECT_TRUE(greenish(f.Pixel(350, 480)));  // green alone
        const Color overlap = f.Pixel(300, 480);
        EXPECT_TRUE(greenInFront ? greenish(overlap) : reddish(overlap));
    }
    // The first frame cleared (another renderer drew before it), each after the other renderer's, and
    // one in several of the rest, whenever the range was used up.
    EXPECT_GE(renderer.DepthClears(), 1 + frames / 20 + 2);
    EXPECT_LE(renderer.DepthClears(), frames / 3);
    // Without keeping, every frame clears.
    renderer.KeepDepthBetweenFrames(false);
    const int before = renderer.DepthClears();
    renderer.Draw(*runtime_, 540, 960);
    renderer.Draw(*runtime_, 540, 960);
    EXPECT_EQ(renderer.DepthClears(), before + 2);
}

TEST_F(SceneDrawingTest, ABackdropDrawnWithoutTheDepthTestTakesNoneOfTheKeptDepthRange) {
    Engine::Camera::Main()->SetClipPlanes(0.3f, 40.0f);
    // A deep wall behind the box: 20 of the 40 units of depth, where the box takes one.
    auto& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 25});
    wall.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({8, 8, 20}), Color(0.1f, 0.6f, 0.1f))
        .SetBackdropOrder(0);
    // A see-through pane on it, top left, blended with the depth test like any see-through mesh.
    auto& pane = GameObject::Create("Pane");
    pane.GetTransform().SetPosition({-1.7f, 2.5f, 14.5f});
    pane.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({2, 2, 1}),
                                            Color(0.1f, 0.1f, 0.9f, 0.6f))
        .SetBackdropOrder(1);
    Engine::GlRenderer renderer;
    renderer.KeepDepthBetweenFrames(true);
    Engine::FrameImage f;
    constexpr int frames = 30;
    for (int i = 0; i < frames; ++i) {
        SCOPED_TRACE(i);
        renderer.Draw(*runtime_, 540, 960);
        ASSERT_EQ(renderer.BackdropMeshesUntested(), 1);
        renderer.ReadPixels(f);
        // The wall lies outside the slices the box's frames take, yet is never clipped; nor is the
        // pane, which is depth tested.
        const Color box = f.Pixel(270, 480), beside = f.Pixel(100, 480), pane = f.Pixel(100, 730);
        EXPECT_TRUE(box.r > 0.4f && box.g < 0.2f);
        EXPECT_TRUE(beside.g > 0.4f && beside.r < 0.2f);
        EXPECT_TRUE(pane.b > 0.4f && pane.r < 0.2f) << pane.r << " " << pane.g << " " << pane.b;
    }
    // The wall writes no depth, so each frame's slice reaches only from the box to the pane, 5.5 of the
    // 40 units: the range lasts seven frames. With the wall's 20 it would be cleared every frame.
    EXPECT_LE(renderer.DepthClears(), 5);
}

}  // namespace

namespace {

// The background is left out of the rows the backdrop's boxes cover from side to side. A frame of
// magenta drawn first shows wherever a pixel was left out that nothing then covered.
TEST_F(SceneDrawingTest, TheBackgroundIsLeftOutOnlyWhereBackdropBoxesCoverWholeRows) {
    using Engine::Vector3;
    struct Shape {
        Vector3 position, size;
    };
    const struct {
        const char* what;
        std::vector<Shape> boxes;
        bool flatDisc;
        float farClip;
        int fewestRows, mostRows;
    } cases[] = {
        // 100 pixels a unit; the screen is 5.4 units wide.
        {"a box across the screen, rows 30 to 330", {{{0, -3, 25}, {8, 3, 1}}}, false, 1000, 294, 298},
        {"two boxes that only meet: the larger one counts",
         {{{0, -3, 25}, {8, 3, 1}}, {{0, -0.5f, 25}, {8, 2, 1}}},
         false,
         1000,
         294,
         298},
        {"two boxes that overlap, rows 30 to 540",
         {{{0, -3, 25}, {8, 3, 1}}, {{0, -0.5f, 25}, {8, 2.2f, 1}}},
         false,
         1000,
         504,
         508},
        {"a box narrower than the screen", {{{0, -3, 25}, {5, 3, 1}}}, false, 1000, 0, 0},
        {"a box cut by the far clipping plane", {{{0, -3, 30}, {8, 3, 30}}}, false, 40, 0, 0},
        {"a flat disc, which is not closed", {}, true, 1000, 0, 0},
    };
    Engine::GlRenderer renderer;
    Engine::FrameImage f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Camera::Main()->SetClipPlanes(0.3f, c.farClip);
        std::vector<GameObject*> made;
        int order = 0;
        for (const Shape& shape : c.boxes) {
            auto& box = GameObject::Create("Backdrop box");
            box.GetTransform().SetPosition(shape.position);
            box.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box(shape.size),
                                                   Color(0.2f, 0.3f, 0.8f))
                .SetBackdropOrder(order++);
            made.push_back(&box);
        }
        if (c.flatDisc) {
            auto& disc = GameObject::Create("Backdrop disc");
            disc.GetTransform().SetPosition({0, -3, 25});
            disc.GetTransform().SetRotation(Engine::Quaternion::Euler(-90, 0, 0));
            disc.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Disc(8), Color(0.2f, 0.3f, 0.8f))
                .SetBackdropOrder(0);
            made.push_back(&disc);
        }
        renderer.Begin(540, 960, Engine::CameraView{});
        renderer.AddRect({0, 0}, {540, 960}, Color(1, 0, 1));
        renderer.End();
        renderer.Draw(*runtime_, 540, 960);
        EXPECT_GE(renderer.SkyRowsCovered(), c.fewestRows);
        EXPECT_LE(renderer.SkyRowsCovered(), c.mostRows);
        renderer.ReadPixels(f);
        int magenta = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                const Color p = f.Pixel(x, y);
                magenta += p.r > 0.9f && p.g < 0.1f && p.b > 0.9f;
            }
        }
        EXPECT_EQ(magenta, 0);
        for (GameObject* object : made) object->SetActive(false);
    }
}

TEST_F(SceneDrawingTest, DrawingASteadySceneAllocatesAndUploadsNothing) {
    Engine::GlRenderer renderer;  // on the window's context
    // Buffers reach their size, and the meshes that stand still go into the part kept on the GPU.
    for (int i = 0; i <= Engine::GlRenderer::SteadyFrames + 1; ++i) renderer.Draw(*runtime_, 540, 960);
    allocations = 0;
    countingThread = std::this_thread::get_id();
    countAllocations = true;
    int uploaded = 0;
    for (int i = 0; i < 10; ++i) {
        renderer.Draw(*runtime_, 540, 960);
        uploaded += renderer.VerticesUploaded();
    }
    countAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(uploaded, 0);
    EXPECT_GT(renderer.MeshDrawCalls(), 0);
}

}  // namespace
