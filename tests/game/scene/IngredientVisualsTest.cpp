#include <gtest/gtest.h>

#include "game/scene/BunShape.h"
#include "game/scene/IngredientVisuals.h"
#include "game/stack/IngredientKinds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// The game measures a kind by the first renderer below its visual: that must be the whole kind.
TEST(IngredientVisualsTest, EveryKindMeasuresItsGivenHeight) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        auto& ingredient = Engine::GameObject::Create("Ingredient");
        ingredient.GetTransform().SetPosition({1, 2, 0});
        auto& visual = Engine::GameObject::Create("Visual", ingredient.GetTransform());
        IngredientVisuals::Dress(visual, kind.type, kind.radius, kind.height, kind.color);
        const auto* renderer = visual.GetComponentInChildren<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << kind.name;
        EXPECT_EQ(&renderer->GetGameObject(), &visual) << kind.name;
        EXPECT_NEAR(renderer->Bounds().Size().y, kind.height, 0.01f) << kind.name;
        EXPECT_NEAR(renderer->Bounds().center.y, 2.0f, 0.01f) << kind.name;
        EXPECT_GT(renderer->Bounds().Size().x, kind.radius) << kind.name;
    }
}

// A kind may be drawn coarser than it is measured (the game measures the finer form, so every landing
// stays where it was). The picture must still fill that box: stand on its floor, reach its top and
// its sides, and never leave it, or the renderer would cull a piece that shows.
TEST(IngredientVisualsTest, EveryKindIsDrawnFillingTheBoxItIsMeasuredBy) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        auto& visual = Engine::GameObject::Create("Visual");
        IngredientVisuals::Dress(visual, kind.type, kind.radius, kind.height, kind.color);
        const auto* renderer = visual.GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << kind.name;
        const Engine::Mesh& mesh = *renderer->GetMesh();
        const Engine::Bounds& measured = mesh.LocalBounds();
        Engine::Bounds drawn(mesh.Vertices().front(), Engine::Vector3::Zero());
        for (const Engine::Vector3& v : mesh.Vertices()) drawn.Encapsulate(v);
        for (const Engine::Vector3& corner : {drawn.Min(), drawn.Max()}) {
            EXPECT_TRUE(Engine::Bounds(measured.center, measured.Size() + Engine::Vector3::One() * 1e-4f)
                            .Contains(corner))
                << kind.name;
        }
        EXPECT_NEAR(drawn.Min().y, measured.Min().y, 1e-4f) << kind.name;
        EXPECT_NEAR(drawn.Max().y, measured.Max().y, 1e-4f) << kind.name;
        EXPECT_GT(drawn.Size().x, 0.95f * measured.Size().x) << kind.name;
        EXPECT_GT(drawn.Size().z, 0.95f * measured.Size().z) << kind.name;
    }
}

TEST(IngredientVisualsTest, TheSceneBunIsTheBottomAndCopiesAreDomedTopBuns) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    auto& ingredient = Engine::GameObject::Create("Ingredient");
    auto& visual = Engine::GameObject::Create("Bun", ingredient.GetTransform());
    IngredientVisuals::Dress(visual, IngredientType::Bun, 1.0f, 0.34f, Engine::Color(0.8f, 0.5f, 0.2f));
    visual.SetActive(false);
    auto& copy = Engine::Instantiate(ingredient);
    for (auto* root : {&ingredient, &copy}) root->ChildAt(0).SetActive(true);

    const auto* bottom = visual.GetComponent<Engine::MeshRenderer>();
    const auto* top = copy.ChildAt(0).GetComponent<Engine::MeshRenderer>();
    EXPECT_FALSE(visual.GetComponent<BunShape>()->IsTopBun());
    EXPECT_TRUE(copy.ChildAt(0).GetComponent<BunShape>()->IsTopBun());
    EXPECT_NE(bottom->GetMesh(), top->GetMesh());
    EXPECT_NEAR(top->Bounds().Size().y, 0.34f, 0.01f);  // the dome keeps the kind's height
    // Seeds only on the top bun.
    EXPECT_EQ(visual.GetComponentsInChildren<Engine::MeshRenderer>().size(), 1u);
    EXPECT_GT(copy.GetComponentsInChildren<Engine::MeshRenderer>().size(), 5u);
}

}  // namespace
