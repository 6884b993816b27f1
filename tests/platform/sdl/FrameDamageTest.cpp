#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/FrameDamage.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/ViewVolume.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Color;
using Engine::FrameDamage;
using Engine::GameObject;
using Engine::Vector3;

// A 100 x 100 screen framing 10 x 10 world units around the origin: 10 pixels a unit.
class FrameDamageTest : public ::testing::Test {
protected:
    FrameDamageTest() {
        camera_.position = {0, 0, -10};
        camera_.orthographicSize = 5;
        view_.Set(camera_, 100, 100);
    }
    /// A frame with one mesh of `key`, a unit box at `at`, and the rectangle to redraw for `age`.
    FrameDamage::Rect Frame(std::uint64_t key, Vector3 at, int age) {
        damage_.Begin(camera_, 100, 100);
        damage_.AddMesh(key, Engine::Bounds(at, {1, 1, 1}), view_);
        damage_.AddUi({});
        return damage_.Redraw(age);
    }

    Engine::CameraView camera_;
    Engine::ViewVolume view_;
    FrameDamage damage_;
};

TEST_F(FrameDamageTest, TheRectangleToRedrawCoversWhatChangedSinceTheBufferWasDrawn) {
    const FrameDamage::Rect whole{0, 0, 100, 100};
    EXPECT_EQ(Frame(1, {0, 0, 0}, 1), whole);  // nothing known yet
    EXPECT_TRUE(Frame(1, {0, 0, 0}, 1).Empty());
    // Lit again at (2, 0): the box it left (pixels 45..55, two of margin) and the one it took (65..75).
    const FrameDamage::Rect moved = Frame(2, {2, 0, 0}, 1);
    EXPECT_EQ(moved, (FrameDamage::Rect{43, 43, 77, 57}));
    EXPECT_TRUE(Frame(2, {2, 0, 0}, 1).Empty());
    // A buffer three frames old missed the move too; one older than the frames remembered is redrawn
    // whole, and so is one whose contents are undefined.
    EXPECT_EQ(Frame(2, {2, 0, 0}, 3), moved);
    EXPECT_EQ(Frame(2, {2, 0, 0}, 9), whole);
    EXPECT_EQ(Frame(2, {2, 0, 0}, 0), whole);
    // The camera moving changes every pixel; forgetting the frames before does too.
    camera_.position.x += 0.01f;
    view_.Set(camera_, 100, 100);
    EXPECT_EQ(Frame(2, {2, 0, 0}, 1), whole);
    damage_.Forget();
    EXPECT_EQ(Frame(2, {2, 0, 0}, 1), whole);
}

TEST_F(FrameDamageTest, MeshesDrawnInAnotherOrderAreRedrawnFromTheFirstChange) {
    auto frame = [&](std::vector<std::uint64_t> keys) {
        damage_.Begin(camera_, 100, 100);
        for (const std::uint64_t key : keys)
            damage_.AddMesh(key, Engine::Bounds({key - 3.0f, 0, 0}, {1, 1, 1}), view_);
        damage_.AddUi({});
        return damage_.Redraw(1);
    };
    frame({1, 2, 3, 4});
    EXPECT_TRUE(frame({1, 2, 3, 4}).Empty());
    // 1 and 2 keep their order; 4 now before 3: both are redrawn (pixels 45 to 65, and the margin).
    EXPECT_EQ(frame({1, 2, 4, 3}), (FrameDamage::Rect{43, 43, 67, 57}));
}

TEST_F(FrameDamageTest, UiTrianglesThatChangeAreRedrawn) {
    auto frame = [&](float x) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const std::vector<Engine::UiVertex> ui{
            {10, 10, 0, 0, white, 0, 1}, {20, 10, 0, 0, white, 0, 1},     {20, 20, 0, 0, white, 0, 1},
            {x, 50, 0, 0, white, 0, 1},  {x + 10, 50, 0, 0, white, 0, 1}, {x + 10, 60, 0, 0, white, 0, 1}};
        damage_.Begin(camera_, 100, 100);
        damage_.AddUi(ui);
        return damage_.Redraw(1);
    };
    frame(50);
    EXPECT_TRUE(frame(50).Empty());
    EXPECT_EQ(frame(60), (FrameDamage::Rect{48, 48, 72, 62}));  // the second triangle, old and new
}

// Frames redrawn only where they changed, in a window that keeps its back buffer, against the same frames
// drawn whole by another renderer: equal to the byte, with less drawn.
class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.mute = true;
        s.vsync = false;
        s.fixedFrameTime = 1.0f / 60.0f;  // each frame one tick, however quickly it is drawn
        s.width = 270;
        s.height = 480;
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        Engine::RuntimeSettings rs;
        rs.buildList.Add("Damage", [this](Engine::Scene&) { Build(); });
        rs.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
        runtime_->RunFrame();
    }
    void Build() {
        Engine::Camera::Settings cs;
        cs.orthographicSize = 4.8f;  // 50 px a unit
        cs.backgroundColor = Color(0.3f, 0.5f, 0.7f);
        cs.backgroundGradient = 0.5f;
        camera_ = &GameObject::Create("Camera").AddComponent<Engine::Camera>(cs);
        // A wall across the screen (the sky is left out behind it), a box on it, a see-through pane.
        auto& wall = GameObject::Create("Wall");
        wall.GetTransform().SetPosition({0, -2, 30});
        wall.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({8, 3, 1}), Color(0.6f, 0.5f, 0.4f))
            .SetBackdropOrder(0);
        box_ = &GameObject::Create("Box");
        box_->GetTransform().SetPosition({0, 0, 10});
        boxRenderer_ = &box_->AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}),
                                                                 Color(0.9f, 0.05f, 0.05f));
        auto& pane = GameObject::Create("Pane");
        pane.GetTransform().SetPosition({0.5f, 0.5f, 5});
        pane.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 0.1f}), Color(0, 0, 1, 0.5f));
        hidden_ = &GameObject::Create("Hidden");
        hidden_->GetTransform().SetPosition({-1.5f, 2, 10});
        hidden_->AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, 1, 1}), Color(0, 0.8f, 0));
        hidden_->SetActive(false);
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>(0);
        auto& bar = GameObject::Create("Bar", canvas.GetTransform());
        bar.AddComponent<Engine::RectTransform>(
            Engine::RectTransform::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}});
        bar_ = &bar.AddComponent<Engine::Image>(Color(0.05f, 0.6f, 0.05f));
        auto& label = GameObject::Create("Label", canvas.GetTransform());
        label.AddComponent<Engine::RectTransform>(
            Engine::RectTransform::Layout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 60}});
        Engine::Text::Settings ts;
        ts.text = "12";
        ts.fontSize = 30;
        ts.alignment = Engine::TextAnchor::MiddleCenter;
        label_ = &label.AddComponent<Engine::Text>(ts);
    }
    /// The scene as it is at `step`: each step changes one more thing.
    void Apply(int step) {
        box_->GetTransform().SetPosition({step >= 2 ? 0.3f : 0.0f, 0, 10});
        hidden_->SetActive(step >= 3);
        box_->GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, step >= 4 ? 20.0f : 0.0f));
        label_->SetText(step >= 5 ? "13" : "12");
        bar_->SetColor(step >= 6 ? Color(0.6f, 0.05f, 0.05f) : Color(0.05f, 0.6f, 0.05f));
        boxRenderer_->SetColor(step >= 7 ? Color(0.9f, 0.05f, 0.05f, 0.5f) : Color(0.9f, 0.05f, 0.05f));
        camera_->GetTransform().SetPosition({step >= 8 ? 0.05f : 0.0f, 0, 0});
    }

    TestSupport::TempDirectory data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Camera* camera_ = nullptr;
    GameObject* box_ = nullptr;
    GameObject* hidden_ = nullptr;
    Engine::MeshRenderer* boxRenderer_ = nullptr;
    Engine::Image* bar_ = nullptr;
    Engine::Text* label_ = nullptr;
};

TEST_F(PartialRedrawTest, EachFrameEqualsTheFrameDrawnWhole) {
    constexpr int width = 270, height = 480, whole = width * height;
    const struct {
        const char* what;
        bool partial;  // else whole
    } steps[] = {
        {"the first frame", false},  {"nothing changes", true},
        {"the box moves", true},     {"a box appears", true},
        {"the box turns", true},     {"the label's text changes", true},
        {"the bar turns red", true}, {"the box turns see-through", true},
        {"the camera moves", false}, {"nothing changes again", true},
    };
    constexpr int count = static_cast<int>(std::size(steps));
    std::vector<Engine::FrameImage> kept(count), drawnWhole(count);
    std::vector<long> redrawn(count);
    {
        Engine::GlRenderer renderer;
        renderer.KeepDepthBetweenFrames(true);
        renderer.KeepFrameBetweenFrames(true);
        for (int i = 0; i < count; ++i) {
            Apply(i);
            renderer.Draw(*runtime_, width, height);
            renderer.ReadPixels(kept[i]);
            redrawn[i] = renderer.PixelsRedrawn();
        }
    }
    Engine::GlRenderer renderer;
    renderer.KeepDepthBetweenFrames(true);
    for (int i = 0; i < count; ++i) {
        Apply(i);
        renderer.Draw(*runtime_, width, height);
        renderer.ReadPixels(drawnWhole[i]);
        EXPECT_EQ(renderer.PixelsRedrawn(), whole);
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_TRUE(kept[i].rgba == drawnWhole[i].rgba);
        if (steps[i].partial) {
            EXPECT_LT(redrawn[i], whole / 4);
        } else {
            EXPECT_EQ(redrawn[i], whole);
        }
    }
    // Each change shows: the frames drawn whole differ from step to step.
    for (int i = 2; i + 1 < count; ++i)
        EXPECT_FALSE(drawnWhole[i].rgba == drawnWhole[i - 1].rgba) << steps[i].what;
    EXPECT_EQ(redrawn[1], 0);
    EXPECT_GT(redrawn[2], 0);
}

}  // namespace
