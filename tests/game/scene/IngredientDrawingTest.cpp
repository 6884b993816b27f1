/*
 * Renders all ingredient kinds side by side and reads single pixels back to prove that each one
 * shows. SetUp builds the scene, runs it for three frames and keeps a raw pointer to the backend,
 * whose captured frame PixelAt later samples. The camera and the window are sized from the same
 * constants, so a kind's place in the world and its pixel column stay in step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/scene/IngredientVisuals.h"
#include "game/stack/IngredientKinds.h"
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

constexpr int KindCount = static_cast<int>(IngredientKinds::Count);
constexpr float Spacing = 2.4f;
constexpr int Width = KindCount * 240, Height = 240;

// Every kind in a row, at its size and in its colour, seen from the game's camera angle, drawn
// offscreen.
class IngredientDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::SdlSettings s;
        s.width = Width;
        s.height = Height;
        s.mute = true;
        s.vsync = false;
        s.referenceHeight = 0;
        s.fixedFrameTime = 1.0f / 60.0f;
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        // Taken before the unique_ptr is moved into the runtime below, which leaves backend empty.
        backend_ = backend.get();
        backend_->SetCaptureFrames(true);
        Engine::RuntimeSettings rs;
        rs.buildList.Add("Kinds", [](Engine::Scene&) {
            Engine::Camera::Settings cs;
            // Half the view's height in world units, chosen so that the row fills the window's
            // width: 2.4 * KindCount * 240 / (2 * KindCount * 240) = 1.2, whatever the number of
            // kinds. Each kind thus gets a square of 240 pixels.
            cs.orthographicSize = Spacing * KindCount * Height / (2.0f * Width);
            cs.backgroundColor = Color(0.2f, 0.2f, 0.8f);
            cs.nearClipPlane = -20;
            cs.farClipPlane = 20;
            GameObject& camera = GameObject::Create("Camera");
            camera.GetTransform().SetPosition({Spacing * 0.5f * static_cast<float>(KindCount - 1), 0.15f, 0});
            camera.GetTransform().SetRotation(Engine::Quaternion::Euler(12.0f, 0.0f, 0.0f));
            camera.AddComponent<Engine::Camera>(cs);
            for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
                GameObject& ingredient = GameObject::Create("Ingredient");
                ingredient.GetTransform().SetPosition(Centre(kind.type));
                GameObject& visual = GameObject::Create("Visual", ingredient.GetTransform());
                IngredientVisuals::Dress(visual, kind.type, kind.radius, kind.height, kind.color);
            }
        });
        rs.dataDirectory = data_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
        for (int i = 0; i < 3; ++i) runtime_->RunFrame();
        if (const char* dir = std::getenv("TALL_ORDER_SCREENSHOT_DIR")) {
            Engine::PngWriter::Write(std::filesystem::path(dir) / "ingredients.png",
                                     backend_->CapturedFrame());
        }
    }

    Color PixelAt(const Vector3& world) const {
        const Vector3 p = Engine::Camera::Main()->WorldToScreenPoint(world, Width, Height);
        return backend_->CapturedFrame().Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The type's number is its column: type 2 stands at x 4.8, which is pixel column 600 of the
    // frame.
    static Vector3 Centre(IngredientType type) { return {Spacing * static_cast<float>(type), 0, 0}; }

    // Declared before runtime_, so the directory outlives the runtime that was given its path.
    TestSupport::TempDirectory data_;
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(IngredientDrawingTest, EveryKindIsDrawn) {
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        const Color c = PixelAt(Centre(kind.type));
        // The background's blue exceeds its red by 0.6, so a pixel that still shows it breaks the
        // 0.3 margin.
        EXPECT_FALSE(c.b > c.r + 0.3f) << kind.name;
    }
}

}  // namespace
