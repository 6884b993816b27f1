#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/engine/render/MeshBuilder.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.width = 200;
        s.height = 400;
        s.mute = true;
        window_ = std::make_unique<Engine::SdlBackend>(s);  // makes the GL context current
        renderer_ = std::make_unique<Engine::GlRenderer>();
        camera_.position = {0, 0, -10};
        camera_.orthographicSize = 2.0f;  // 4 units tall, 2 wide
        camera_.background = Engine::Color(0.2f, 0.3f, 0.4f);
        camera_.backgroundGradient = 0.5f;
    }
    void Cube(const Engine::Vector3& at, const Engine::Color& color,
              Engine::Vector3 scale = Engine::Vector3::One(),
              std::span<const Engine::Color> vertexColors = {}) {
        renderer_->AddMesh(cube_->Vertices(), cube_->Normals(), cube_->Indices(), at,
                           Engine::Quaternion::Identity(), scale, color, vertexColors);
    }
    Engine::FrameImage Frame() {
        renderer_->End();
        Engine::FrameImage image;
        renderer_->ReadPixels(image);
        return image;
    }

    std::unique_ptr<Engine::SdlBackend> window_;
    std::unique_ptr<Engine::GlRenderer> renderer_;
    Engine::CameraView camera_;
    std::shared_ptr<const Engine::Mesh> cube_ = Engine::MeshBuilder::Box({1, 1, 1});
};

bool Reddish(const Engine::Color& c) {
    return c.r > 0.4f && c.g < 0.2f && c.b < 0.2f;
}
bool Greenish(const Engine::Color& c) {
    return c.g > 0.4f && c.r < 0.2f && c.b < 0.2f;
}

TEST_F(GlRendererTest, MeshesLandWhereTheOrthographicCameraFramesThem) {
    renderer_->Begin(200, 400, camera_);
    Cube({0, 0, 0}, {0.9f, 0.05f, 0.05f});
    Cube({0.5f, 1.5f, 0}, {0.05f, 0.9f, 0.05f}, {0.2f, 0.2f, 0.2f});  // small, upper right
    const Engine::FrameImage f = Frame();
    // 100 px per world unit: the unit cube covers x 50..150, y 150..250.
    EXPECT_TRUE(Reddish(f.Pixel(100, 200)));
    EXPECT_TRUE(Reddish(f.Pixel(55, 155)));
    EXPECT_FALSE(Reddish(f.Pixel(45, 200)));
    EXPECT_FALSE(Reddish(f.Pixel(100, 260)));
    EXPECT_TRUE(Greenish(f.Pixel(150, 350)));
    EXPECT_FALSE(Greenish(f.Pixel(150, 330)));
    // The background gradient: the camera's colour at the bottom, lighter at the top.
    EXPECT_NEAR(f.Pixel(5, 0).b, 0.4f, 0.02f);
    EXPECT_GT(f.Pixel(5, 399).b, 0.6f);
}

TEST_F(GlRendererTest, OpaqueMeshesShareOneDrawCallSeeThroughOnesASecond) {
    renderer_->Begin(200, 400, camera_);
    for (int i = 0; i < 6; ++i)
        Cube({0, -1.5f + i * 0.6f, 0}, i % 2 ? Engine::Color(1, 0, 0) : Engine::Color(0, 1, 0),
             {0.3f, 0.3f, 0.3f});
    Frame();
    EXPECT_EQ(renderer_->MeshDrawCalls(), 1);
    renderer_->Begin(200, 400, camera_);
    Cube({0, 0, 0}, Engine::Color(1, 0, 0));
    Cube({0, 1, 0}, Engine::Color(0, 0, 1, 0.5f));
    Frame();
    EXPECT_EQ(renderer_->MeshDrawCalls(), 2);
}

TEST_F(GlRendererTest, OnlyFacesTurnedTowardsTheCameraAreDrawn) {
    const auto disc = Engine::MeshBuilder::Disc(0.5f, 0, 16);  // faces +y
    auto add = [&](const Engine::Vector3& at, float tilt) {
        renderer_->AddMesh(disc->Vertices(), disc->Normals(), disc->Indices(), at,
                           Engine::Quaternion::Euler(tilt, 0, 0), Engine::Vector3::One(),
                           Engine::Color(0.9f, 0.05f, 0.05f));
    };
    renderer_->Begin(200, 400, camera_);
    add({0, 1, 0}, -90);  // turned towards the camera, which looks along +z
    add({0, -1, 0}, 90);  // turned away
    const Engine::FrameImage f = Frame();
    EXPECT_TRUE(Reddish(f.Pixel(100, 300)));
    EXPECT_FALSE(Reddish(f.Pixel(100, 100)));
}

TEST_F(GlRendererTest, TurnedAndMirroredShapesKeepTheFacesThatShow) {
    // Faces turned away are dropped before the driver sees them: by how the placed face winds, so a
    // turn or a mirroring scale must never drop one the camera sees.
    struct Case {
        Engine::Vector3 euler, scale;
    };
    const Case cases[] = {{{0, 0, 0}, {1, 1, 1}},    {{12, 0, 0}, {1, 1, 1}}, {{0, 45, 0}, {1, 1, 1}},
                          {{30, 20, 10}, {1, 1, 1}}, {{0, 0, 0}, {-1, 1, 1}}, {{12, 30, 0}, {1, -1, 1}},
                          {{0, 0, 0}, {-1, -1, -1}}};
    for (const Case& c : cases) {
        renderer_->Begin(200, 400, camera_);
        renderer_->AddMesh(cube_->Vertices(), cube_->Normals(), cube_->Indices(), {0, 0, 0},
                           Engine::Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z), c.scale * 0.8f,
                           Engine::Color(0.9f, 0.05f, 0.05f));
        const Engine::FrameImage f = Frame();
        for (const auto& [x, y] : {std::pair{100, 200}, std::pair{80, 180}, std::pair{120, 220}}) {
            const Engine::Color p = f.Pixel(x, y);  // a lit or shaded side of the cube, never the blue sky
            EXPECT_GT(p.r, p.b + 0.1f) << c.euler.x << ' ' << c.euler.y << ' ' << c.scale.x << ' ' << x;
        }
    }
}

TEST_F(GlRendererTest, VertexColoursTintTheMaterialAndTheirAlphaBlends) {
    const std::vector<Engine::Color> red(cube_->Vertices().size(), Engine::Color(1, 0, 0));
    const std::vector<Engine::Color> halfClear(cube_->Vertices().size(), Engine::Color(1, 1, 1, 0.5f));
    renderer_->Begin(200, 400, camera_);
    Cube({0, 1, 0}, Engine::Color(0.9f, 0.9f, 0.9f), {1, 1, 1}, red);
    Cube({0, -1, 0}, Engine::Color(0, 0, 0), {1, 1, 1}, halfClear);  // opaque material, see-through vertices
    const Engine::FrameImage f = Frame();
    EXPECT_TRUE(Reddish(f.Pixel(100, 300)));
    EXPECT_NEAR(f.Pixel(100, 100).b, 0.5f * f.Pixel(5, 100).b, 0.05f);  // half the background beside it
}

TEST_F(GlRendererTest, NearerMeshesHideFartherOnesAndSeeThroughOnesBlend) {
    renderer_->Begin(200, 400, camera_);
    Cube({0, 0, 2}, {0.05f, 0.9f, 0.05f}, {2, 2, 1});        // behind
    Cube({0, 0, 0}, {0.9f, 0.05f, 0.05f});                   // in front, drawn after
    Cube({0, -1.5f, -1}, {0, 0, 0, 0.5f}, {2, 0.4f, 0.1f});  // half-clear black band low down
    const Engine::FrameImage f = Frame();
    EXPECT_TRUE(Reddish(f.Pixel(100, 200)));
    EXPECT_TRUE(Greenish(f.Pixel(20, 200)));
    const Engine::Color band = f.Pixel(100, 50);
    EXPECT_NEAR(band.b, 0.2f, 0.05f);  // half of the background's 0.4
}

// Indices go to the GPU as 16 bits while a batch's vertices allow; a batch with more vertices than
// those reach must still draw its last meshes from their own vertices.
TEST_F(GlRendererTest, ABatchOfMoreVerticesThanShortIndicesReachDrawsWhole) {
    renderer_->Begin(200, 400, camera_);
    // 6000 small red cubes over the lower half, three faces each in view: 72,000 lit corners.
    for (int i = 0; i < 6000; ++i) {
        const float x = -0.9f + 0.018f * static_cast<float>(i % 100);
        const float y = -1.9f + 0.03f * static_cast<float>(i / 100);
        Cube({x, y, 0}, {0.9f, 0.05f, 0.05f}, {0.01f, 0.01f, 0.01f});
    }
    Cube({0.5f, 1.5f, 0}, {0.05f, 0.9f, 0.05f}, {0.5f, 0.5f, 0.5f});  // last, far past the first 65,536
    const Engine::FrameImage f = Frame();
    EXPECT_TRUE(Greenish(f.Pixel(150, 350)));
    EXPECT_FALSE(Greenish(f.Pixel(150, 250)));
}

TEST_F(GlRendererTest, TextAndRectanglesAreDrawnInTheirBoxes) {
    ASSERT_NE(renderer_->Atlas(), nullptr);
    renderer_->Begin(200, 400, camera_);
    renderer_->AddRect({0, 0}, {200, 100}, Engine::Color(0, 0, 0));
    renderer_->AddText("88", 60, {0, 0}, {200, 100}, 0.5f, 0.5f, Engine::Color::White());
    const Engine::FrameImage f = Frame();
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Engine::Color c = f.Pixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++(y < 100 ? white : whiteOutside);
        }
    }
    EXPECT_GT(white, 300);
    EXPECT_EQ(whiteOutside, 0);
    // Centred: ink on both halves of the box, none at its edges.
    EXPECT_EQ(f.Pixel(3, 50), Engine::Color(0, 0, 0));
    EXPECT_TRUE(f.Pixel(100, 200).b > 0.3f);  // the rest of the screen is background
}

// Rectangles and text go by programs of their own, still in the order they were added.
TEST_F(GlRendererTest, RectanglesAndTextCoverEachOtherInTheOrderAdded) {
    ASSERT_NE(renderer_->Atlas(), nullptr);
    auto whiteIn = [](const Engine::FrameImage& f, int y0, int y1) {
        int white = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Engine::Color c = f.Pixel(x, y);
                white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            }
        }
        return white;
    };
    renderer_->Begin(200, 400, camera_);
    // Text on a panel, a panel over text, and text on that panel again.
    renderer_->AddRect({0, 0}, {200, 100}, Engine::Color(0, 0, 0));
    renderer_->AddText("88", 60, {0, 0}, {200, 100}, 0.5f, 0.5f, Engine::Color::White());
    renderer_->AddText("88", 60, {0, 150}, {200, 250}, 0.5f, 0.5f, Engine::Color::White());
    renderer_->AddRect({0, 150}, {200, 250}, Engine::Color(0, 0, 0));
    renderer_->AddRoundedRect({0, 300}, {200, 400}, 20, Engine::Color(0, 0, 0));
    renderer_->AddText("88", 60, {0, 300}, {200, 400}, 0.5f, 0.5f, Engine::Color::White());
    const Engine::FrameImage f = Frame();
    EXPECT_GT(whiteIn(f, 0, 100), 300);
    EXPECT_EQ(whiteIn(f, 150, 250), 0);
    EXPECT_GT(whiteIn(f, 300, 400), 300);
}

}  // namespace

namespace {

TEST_F(GlRendererTest, RoundedRectanglesLeaveTheirCornersOutAndFadeTheirEdge) {
    renderer_->Begin(200, 400, camera_);
    renderer_->AddRoundedRect({20, 100}, {180, 200}, 40, Engine::Color(1, 1, 1));
    renderer_->AddRoundedRect({20, 250}, {180, 300}, 500, Engine::Color(1, 1, 1));  // a pill: clamped to 25
    const Engine::FrameImage f = Frame();
    // The background is a vertical gradient: compare with it at the same height, left of the shapes.
    auto background = [&](int y) { return f.Pixel(5, y).r; };
    EXPECT_GT(f.Pixel(100, 150).r, 0.97f);  // the middle
    EXPECT_GT(f.Pixel(22, 150).r, 0.97f);   // the straight sides
    EXPECT_GT(f.Pixel(100, 198).r, 0.97f);
    EXPECT_NEAR(f.Pixel(22, 102).r, background(102), 0.02f);  // the corners are cut away
    EXPECT_NEAR(f.Pixel(177, 197).r, background(197), 0.02f);
    EXPECT_GT(f.Pixel(32, 112).r, 0.97f);  // inside the corner's arc
    // Along a diagonal edge the coverage steps through grey, not straight from the background to white.
    int between = 0;
    for (int k = 0; k < 40; ++k) {
        const float r = f.Pixel(20 + k, 100 + k).r;
        between += r > background(100 + k) + 0.05f && r < 0.95f;
    }
    EXPECT_GE(between, 1);
    EXPECT_NEAR(f.Pixel(24, 254).r, background(254), 0.02f);  // the pill's round end
    EXPECT_GT(f.Pixel(46, 275).r, 0.97f);
}

// A see-through fill is made of several triangles: each pixel inside is covered exactly once, so along
// a row (over a background that only changes from row to row) it blends to one colour.
TEST_F(GlRendererTest, ASeeThroughRoundedRectangleBlendsEvenlyAcrossItsFill) {
    renderer_->Begin(200, 400, camera_);
    renderer_->AddRoundedRect({20, 100}, {180, 200}, 30, Engine::Color(1, 1, 1, 0.5f));
    const Engine::FrameImage f = Frame();
    for (const int y : {110, 150, 190}) {  // through the bottom corners, the sides, the top corners
        SCOPED_TRACE(y);
        const int inside = y == 150 ? 23 : 42;
        const float middle = f.Pixel(100, y).r;
        EXPECT_GT(middle, f.Pixel(5, y).r + 0.1f);
        for (int x = inside; x <= 200 - inside; ++x) EXPECT_NEAR(f.Pixel(x, y).r, middle, 0.01f) << x;
    }
}

}  // namespace
