/*
 * Draws the same line of capitals in different fonts and compares how many dark pixels each gives,
 * so no reference image is needed. Each measurement builds its own backend and runtime, runs two
 * frames and counts in the captured one. Captured log errors tell a font that loaded from one
 * replaced by the default.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Dark pixels of a line of black capitals on a white screen drawn with `font` (empty: the default).
int Ink(const std::filesystem::path& font) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::SdlSettings s;
    s.mute = true;
    s.fixedFrameTime = 1.0f / 60.0f;  // each frame one tick, however fast it is drawn
    s.font = font;
    auto backend = std::make_unique<Engine::SdlBackend>(s);
    // Moving the unique_ptr into the runtime leaves the backend where it is, so this reference
    // holds while the runtime lives.
    Engine::SdlBackend& window = *backend;
    window.SetCaptureFrames(true);
    TestSupport::TempDirectory data;
    Engine::RuntimeSettings rs;
    rs.dataDirectory = data.Path();
    rs.buildList.Add("Words", [](Engine::Scene&) {
        Engine::Camera::Settings cs;
        cs.backgroundColor = Engine::Color::White();
        Engine::GameObject::Create("Camera").AddComponent<Engine::Camera>(cs);
        auto& canvas = Engine::GameObject::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>(0);
        auto& label = Engine::GameObject::Create("Label", canvas.GetTransform());
        label.AddComponent<Engine::RectTransform>();
        Engine::Text::Settings ts;
        ts.text = "HHHH";
        ts.fontSize = 80;
        ts.color = Engine::Color::Black();
        ts.alignment = Engine::TextAnchor::MiddleCenter;
        label.AddComponent<Engine::Text>(ts);
    });
    Engine::Runtime runtime(std::move(rs), std::move(backend));
    runtime.Start();
    runtime.RunFrame();
    runtime.RunFrame();
    const Engine::FrameImage& f = window.CapturedFrame();
    int ink = 0;
    for (int y = 0; y < f.height; ++y) {
        // Red alone tells black from white; a blended edge pixel counts only below 0.3.
        for (int x = 0; x < f.width; ++x) ink += f.Pixel(x, y).r < 0.3f;
    }
    return ink;
}

TEST(FontChoiceTest, TheGamesFontIsUsedAndOneThatDoesNotLoadFallsBackToTheDefault) {
    const std::filesystem::path regular = Engine::GlyphAtlas::FindDefaultFont();
    const std::filesystem::path bold = regular.parent_path() / "DejaVuSans-Bold.ttf";
    // An empty path has an empty parent, so bold would then name a file in the working directory.
    if (regular.empty() || !std::filesystem::exists(bold))
        GTEST_SKIP() << "no DejaVu Sans Bold beside " << regular;
    const int byDefault = Ink({});
    // A blank frame counts 0, and the equality for the missing font would then hold without any
    // text drawn.
    EXPECT_GT(byDefault, 1000);
    TestSupport::LogCapture log;
    EXPECT_GT(Ink(bold), byDefault * 5 / 4);  // heavier strokes
    // Checked before the missing font is tried, since that logs an error into the same capture.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Ink("no-such-font.ttf"), byDefault);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "font no-such-font.ttf not loaded"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "using the default font"), 1);
}

}  // namespace
