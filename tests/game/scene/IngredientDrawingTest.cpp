/*
 * Draws the ingredient kinds side by side with the real SDL backend and reads pixels of the
 * captured frame to see that each one shows up. The fixture builds a one-scene runtime, runs a few
 * frames and leaves the last capture for the tests. A world position is turned into a pixel
 * through the main camera, so the layout of the row, the camera and the image size have to agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/scene/IngredientVisuals.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/render/Camera.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

// Counts from the last enumerator, so a kind added after Gherkin needs this changed along with the
// samples and the 7 in Width.
constexpr int KindCount = static_cast<int>(IngredientType::Gherkin) + 1;
// Wider than the largest sample, lettuce at 2 x 1.1 = 2.2, so neighbours do not overlap.
constexpr float Spacing = 2.4f;
constexpr int Width = 7 * 240, Height = 240;

struct KindSample {
    IngredientType type;
    float radius, height;
    Color color;
};

// The kinds at the sizes and colours the game scene gives them.
constexpr KindSample samples[KindCount] = {
    {IngredientType::Bun, 1.0f, 0.34f, Color(0.84f, 0.59f, 0.28f)},
    {IngredientType::Lettuce, 1.1f, 0.26f, Color(0.38f, 0.70f, 0.25f)},
    {IngredientType::Patty, 0.95f, 0.36f, Color(0.43f, 0.24f, 0.15f)},
    {IngredientType::Egg, 0.8f, 0.28f, Color(0.96f, 0.93f, 0.82f)},
    {IngredientType::Tomato, 0.85f, 0.30f, Color(0.84f, 0.19f, 0.16f)},
    {IngredientType::Cheese, 1.05f, 0.24f, Color(0.98f, 0.77f, 0.16f)},
    {IngredientType::Gherkin, 0.7f, 0.32f, Color(0.27f, 0.47f, 0.16f)},
};

// The seven kinds in a row, seen from the game's camera angle, drawn offscreen.
class IngredientDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.width = Width;
        s.height = Height;
        s.mute = true;
        s.vsync = false;
        s.referenceHeight = 0;
        s.fixedFrameTime = 1.0f / 60.0f;
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        // Kept as a plain pointer before ownership moves to the runtime; it is valid only while
        // runtime_ lives.
        backend_ = backend.get();
        backend_->SetCaptureFrames(true);
        Engine::RuntimeSettings rs;
        rs.buildList.Add("Kinds", [](Engine::Scene&) {
            Engine::Camera::Settings cs;
            // Half the view's height: 2.4 x 7 x 240 / (2 x 1680) = 1.2. The view is then 2.4 tall
            // and 16.8 wide, which gives each kind a square of 240 pixels.
            cs.orthographicSize = Spacing * KindCount * Height / (2.0f * Width);
            cs.backgroundColor = Color(0.2f, 0.2f, 0.8f);
            // The camera stands at the same depth as the row, so the near plane must lie behind it
            // or the front halves would be cut away.
            cs.nearClipPlane = -20;
            cs.farClipPlane = 20;
            GameObject& camera = GameObject::Create("Camera");
            // The fourth of seven kinds, at x = 7.2, is the middle of the row.
            camera.GetTransform().SetPosition({Spacing * 3, 0.15f, 0});
            camera.GetTransform().SetRotation(Engine::Quaternion::Euler(12.0f, 0.0f, 0.0f));
            camera.AddComponent<Engine::Camera>(cs);
            for (int k = 0; k < KindCount; ++k) {
                GameObject& ingredient = GameObject::Create("Ingredient");
                ingredient.GetTransform().SetPosition({Spacing * static_cast<float>(k), 0, 0});
                GameObject& visual = GameObject::Create("Visual", ingredient.GetTransform());
                const KindSample& sample = samples[k];
                IngredientVisuals::Dress(visual, sample.type, sample.radius, sample.height, sample.color);
            }
        });
        rs.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
        for (int i = 0; i < 3; ++i) runtime_->RunFrame();
        // The picture is written to disk only when this variable names a directory.
        if (const char* dir = std::getenv("TALL_ORDER_SCREENSHOT_DIR")) {
            Engine::PngWriter::Write(std::filesystem::path(dir) / "ingredients.png",
                                     backend_->CapturedFrame());
        }
    }

    Color PixelAt(const Vector3& world) const {
        const Vector3 p = Engine::Camera::Main()->WorldToScreenPoint(world, Width, Height);
        return backend_->CapturedFrame().Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static Vector3 Centre(IngredientType type) { return {Spacing * static_cast<float>(type), 0, 0}; }

    // Declared before runtime_ and so destroyed after it: the directory outlasts the runtime that
    // uses it.
    TestSupport::TempDirectory data_;
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(IngredientDrawingTest, EveryKindIsDrawn) {
    for (int k = 0; k < KindCount; ++k) {
        const Color c = PixelAt(Centre(static_cast<IngredientType>(k)));
        // The background has blue 0.6 above red and would fail this, while each sample colour has
        // less blue than red.
        EXPECT_FALSE(c.b > c.r + 0.3f) << k;
    }
}

}  // namespace
