// A game's own canvas kind takes one call to register, made anywhere before its first request.

#include <gtest/gtest.h>

#include "framework/ui/UiCanvas.h"
#include "framework/ui/UiController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tests/support/HeadlessEngine.h"

namespace Hop {

// Nothing here names a template or a path; the registration below works from the type alone.
class ScoreCanvas : public Keld::UI::UiCanvas {
public:
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Hop

namespace {

using Keld::UI::UiController;

TEST(UiCanvasRegistrationTest, OneCallRegistersACanvasKindUnderItsClassName) {
    // The key comes from the class name without its namespace: `Hop::ScoreCanvas` is found under
    // "Keld/ScoreCanvas".
    UiController::RegisterCanvas<Hop::ScoreCanvas>([](Engine::GameObject& root) {
        root.AddComponent<Hop::ScoreCanvas>();
        Engine::GameObject::Create("Score", root.GetTransform());
    });
    {
        // The engine starts after the registration, so a registered kind has to survive that
        // start.
        TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
        engine.Step();
        Hop::ScoreCanvas* canvas = UiController::GetUiCanvas<Hop::ScoreCanvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetTransform().ChildCount(), 1u);
        EXPECT_EQ(UiController::GetUiCanvas<Hop::ScoreCanvas>(), canvas);
        EXPECT_NE(Engine::Resources::LoadTemplate("Keld/ScoreCanvas"), nullptr);
    }
    // The template outlives the engine of the block above. Registering null takes it away again,
    // so tests run later in this process start without it.
    Engine::Resources::RegisterTemplate("Keld/ScoreCanvas", nullptr);
}

}  // namespace
