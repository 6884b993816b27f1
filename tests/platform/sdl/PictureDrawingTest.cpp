#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
#include "platform/engine/ui/Sprite.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// Four flat quarters, rows from the top: red | blue over green | white.
std::shared_ptr<const Engine::Sprite> Quarters(std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> p = {255, 0,   0, alpha, 0,   0,   255, alpha,
                                   0,   255, 0, alpha, 255, 255, 255, alpha};
    return std::make_shared<const Engine::Sprite>("quarters", 2, 2, std::move(p));
}
std::shared_ptr<const Engine::Sprite> Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::make_shared<const Engine::Sprite>("plain", 1, 1, std::vector<std::uint8_t>{r, g, b, 255});
}

bool Near(const Color& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.1f && std::abs(c.g - g) < 0.1f && std::abs(c.b - b) < 0.1f;
}

// A grey background, a textured quad 2 units wide (200 px) at the middle of the screen, and an image
// of 100 x 100 screen units at the bottom left.
class PictureDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.mute = true;
        s.vsync = false;
        s.fixedFrameTime = 1.0f / 60.0f;  // each frame one tick, however fast it is drawn
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        backend_ = backend.get();
        backend_->SetCaptureFrames(true);
        Engine::RuntimeSettings rs;
        rs.buildList.Add("Pictures", [this](Engine::Scene&) {
            Engine::Camera::Settings cs;
            cs.orthographicSize = 4.8f;  // 100 px per unit on a 960 px screen
            cs.backgroundColor = Color(0.5f, 0.5f, 0.5f);
            GameObject::Create("Camera").AddComponent<Engine::Camera>(cs);
            quad_ = &GameObject::Create("Quad");
            quad_->GetTransform().SetPosition({0, 0, 10});
            quadRenderer_ = &quad_->AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Quad({2, 2}));
            quadRenderer_->SetTexture(Quarters());
            auto& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Engine::Canvas>(0);
            auto& picture = GameObject::Create("Picture", canvas.GetTransform());
            picture.AddComponent<RectTransform>(
                RectTransform::Layout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
            image_ = &picture.AddComponent<Engine::Image>();
            image_->SetSprite(Quarters());
        });
        rs.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
        runtime_->RunFrame();
    }
    const Engine::FrameImage& Frame() {
        runtime_->RunFrame();
        return backend_->CapturedFrame();
    }

    TestSupport::TempDirectory data_;
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
    GameObject* quad_ = nullptr;
    Engine::MeshRenderer* quadRenderer_ = nullptr;
    Engine::Image* image_ = nullptr;
};

// Each quarter of the picture where its texture coordinates put it, upright and not mirrored, on the
// quad in the world and on the image in the UI. The quad is lit (shaded like any mesh), so its
// colours are compared by which channel leads.
TEST_F(PictureDrawingTest, APictureShowsTheRightWayRoundOnAMeshAndOnAnImage) {
    const Engine::FrameImage& f = Frame();
    struct Case {
        int dx, dy;  // quarter: -1 left / bottom, +1 right / top
        float r, g, b;
    } cases[] = {{-1, 1, 1, 0, 0}, {1, 1, 0, 0, 1}, {-1, -1, 0, 1, 0}, {1, -1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const Color mesh = f.Pixel(270 + 50 * c.dx, 480 + 50 * c.dy);
        const float lead = std::max({mesh.r, mesh.g, mesh.b});
        EXPECT_GT(lead, 0.3f);
        EXPECT_EQ(mesh.r > lead * 0.7f, c.r > 0) << mesh.r << " " << mesh.g << " " << mesh.b;
        EXPECT_EQ(mesh.g > lead * 0.7f, c.g > 0) << mesh.r << " " << mesh.g << " " << mesh.b;
        EXPECT_EQ(mesh.b > lead * 0.7f, c.b > 0) << mesh.r << " " << mesh.g << " " << mesh.b;
        // The image is not lit: the picture's colours as they are, away from the blend between texels.
        EXPECT_TRUE(Near(f.Pixel(50 + 40 * c.dx, 50 + 40 * c.dy), c.r, c.g, c.b));
    }
    EXPECT_TRUE(Near(f.Pixel(270 + 150, 480), 0.5f, 0.5f, 0.5f));  // beside the quad: background
}

TEST_F(PictureDrawingTest, TheColourTintsAPictureAndItsAlphaBlendsOverWhatLiesBehind) {
    image_->SetColor(Color(1, 1, 1, 0.5f));
    image_->SetSprite(Plain(255, 0, 0));
    Engine::FrameImage f = Frame();
    EXPECT_TRUE(Near(f.Pixel(50, 50), 0.75f, 0.25f, 0.25f));  // half red over the grey
    image_->SetColor(Color(0, 1, 1));
    image_->SetSprite(Quarters());
    f = Frame();
    EXPECT_TRUE(Near(f.Pixel(10, 90), 0, 0, 0));  // red tinted by cyan
    EXPECT_TRUE(Near(f.Pixel(90, 10), 0, 1, 1));  // white tinted by cyan
    quadRenderer_->SetTexture(Quarters(0));
    f = Frame();
    EXPECT_TRUE(Near(f.Pixel(270 - 50, 480 + 50), 0.5f, 0.5f, 0.5f));  // a clear picture shows the grey
}

// Frames redrawn only where they changed still show a picture swapped for another in the same place,
// and leave no trace of a textured mesh that moved away.
TEST_F(PictureDrawingTest, ASwappedPictureOrAMovedMeshIsRedrawn) {
    Frame();
    image_->SetSprite(Plain(0, 0, 255));
    EXPECT_TRUE(Near(Frame().Pixel(50, 50), 0, 0, 1));
    image_->SetSprite(Plain(255, 255, 0));
    EXPECT_TRUE(Near(Frame().Pixel(50, 50), 1, 1, 0));
    quad_->GetTransform().SetPosition({-2, 0, 10});
    const Engine::FrameImage& f = Frame();
    EXPECT_TRUE(Near(f.Pixel(270 + 50, 480 + 50), 0.5f, 0.5f, 0.5f));  // where it was: background again
    EXPECT_FALSE(Near(f.Pixel(70 + 50, 480 + 50), 0.5f, 0.5f, 0.5f));  // where it is now
}

// Without texture coordinates or pixels there is nothing to lay on: the plain colour is drawn.
TEST_F(PictureDrawingTest, AMeshWithoutCoordinatesOrASpriteWithoutPixelsDrawsItsColour) {
    quadRenderer_->SetMesh(Engine::MeshBuilder::Sphere(1.0f));
    quadRenderer_->SetColor(Color(0.05f, 0.05f, 0.9f));
    image_->SetSprite(std::make_shared<const Engine::Sprite>("empty"));
    image_->SetColor(Color(0, 1, 0));
    const Engine::FrameImage& f = Frame();
    const Color sphere = f.Pixel(270, 480);
    EXPECT_GT(sphere.b, sphere.r + 0.3f);
    EXPECT_TRUE(Near(f.Pixel(50, 50), 0, 1, 0));
}

// Pictures let go are let go on the GPU too.
TEST(PictureTextureTest, TexturesOfPicturesNobodyHoldsAreDeleted) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::SdlSettings s;
    s.mute = true;
    Engine::SdlBackend backend(s);  // for the GL context
    Engine::GlRenderer renderer;
    auto picture = Quarters();
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Begin(100, 100, {});
        renderer.AddPicture({0, 0}, {50, 50}, picture, Color::White());
        renderer.AddPicture({50, 50}, {100, 100}, picture, Color::White());
        renderer.End();
    }
    EXPECT_EQ(renderer.TexturesHeld(), 1u);
    picture.reset();
    renderer.Begin(100, 100, {});
    renderer.End();
    EXPECT_EQ(renderer.TexturesHeld(), 0u);
}

}  // namespace
