#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GameBuildList.h"
#include "game/scene/GameSounds.h"
#include "game/stack/IngredientKindRule.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Kind = IngredientKinds::Kind;

template <class T>
T* FindInScene() {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// A row left half-filled (a field forgotten is zero or empty) shows here, whichever field it is.
TEST(IngredientKindsTest, EveryRowIsNamedSizedColouredAndPitched) {
    std::set<std::string> names;
    for (const Kind& kind : IngredientKinds::Rows) {
        const std::string name(kind.name);
        EXPECT_FALSE(name.empty()) << static_cast<int>(kind.type);
        EXPECT_TRUE(names.insert(name).second) << name << " named twice";
        EXPECT_EQ(IngredientTypeName(kind.type), kind.name);
        EXPECT_EQ(IngredientKinds::Find(kind.type), &kind) << name;
        EXPECT_GT(kind.radius, 0.0f) << name;
        EXPECT_GT(kind.height, 0.0f) << name;
        EXPECT_GT(kind.color.a, 0.0f) << name;
        EXPECT_GT(kind.color.r + kind.color.g + kind.color.b, 0.0f) << name;
        EXPECT_GT(kind.knockPitch, 0.0f) << name;
    }
    EXPECT_EQ(IngredientKinds::Find(static_cast<IngredientType>(IngredientKinds::Count)), nullptr);
    EXPECT_EQ(IngredientKinds::Find(static_cast<IngredientType>(-1)), nullptr);
    EXPECT_EQ(IngredientTypeName(static_cast<IngredientType>(IngredientKinds::Count + 2)),
              std::to_string(IngredientKinds::Count + 2));
}

// The drawn heights average the shared collider's, so the stack the player sees grows as fast as the
// one the mover's path rises over.
TEST(IngredientKindsTest, TheDrawnHeightsAverageTheSharedCollidersHeight) {
    float sum = 0.0f;
    for (const Kind& kind : IngredientKinds::Rows) sum += kind.height;
    EXPECT_NEAR(sum / static_cast<float>(IngredientKinds::Count), IngredientKinds::ColliderSize.y, 0.02f);
}

// Every row takes part in play: the spawner's rule draws it, the scene's ingredient shows and measures
// it, and its knock sounds at its own pitch once the stack has fallen.
TEST(IngredientKindsTest, EveryKindSpawnsIsDrawnAndSoundsInTheGameScene) {
    GameSounds::SetSoundOn(true);
    TestSupport::HeadlessEngine engine(GameBuildList());
    engine.Step();
    Engine::GameObject* object = TestSupport::FindNamed("Ingredient");
    GameSounds* sounds = FindInScene<GameSounds>();
    ASSERT_TRUE(object && sounds);
    IngredientPhysical& ingredient = *object->GetComponent<IngredientPhysical>();
    sounds->OnGameEnded();
    for (const Kind& kind : IngredientKinds::Rows) {
        const std::string name(kind.name);
        // Drawn by the rule from every kind but the one below.
        const IngredientType below =
            kind.type == IngredientType::Bun ? IngredientType::Egg : IngredientType::Bun;
        bool drawn = false;
        for (int draw = 0; draw < 1000 && !drawn; ++draw)
            drawn = IngredientKindRule::Choose(0, [](int) { return IngredientType::Bun; }, below, {}) ==
                    kind.type;
        EXPECT_TRUE(drawn) << name;

        // Shown alone, by its visual of its name, measured at its height.
        ingredient.EnableIngredient(kind.type);
        Engine::GameObject* visual = TestSupport::FindNamed(*object, name);
        ASSERT_NE(visual, nullptr) << name;
        EXPECT_TRUE(visual->ActiveSelf()) << name;
        for (const Kind& other : IngredientKinds::Rows) {
            if (other.type == kind.type) continue;
            const Engine::GameObject* hidden = TestSupport::FindNamed(*object, other.name);
            EXPECT_TRUE(hidden && !hidden->ActiveSelf()) << other.name << " shown with " << name;
        }
        EXPECT_NEAR(ingredient.CurrentVerticalSize(), kind.height, 0.01f) << name;
        EXPECT_EQ(ingredient.CurrentIngredientType(), kind.type);

        // Knocks at its pitch (the hardest strike rings a tenth brighter).
        const int before = engine.Backend().PlayedSoundCount();
        sounds->OnImpact(kind.type, sounds->loudestKnockSpeed);
        EXPECT_EQ(engine.Backend().PlayedSoundCount(), before + 1) << name;
        EXPECT_EQ(engine.Backend().LastSoundName(), "impact") << name;
        EXPECT_NEAR(engine.Backend().LastSoundPitch(), kind.knockPitch * 1.1f, 1e-4f) << name;
        // The kind's pop settles, and the next knock is not held back by this one.
        engine.StepSeconds(0.3f);
    }
}

}  // namespace
