// The finished burger is taken the moment the game ends, before the toppler's push: in the game scene, a
// tidy stack of pieces dropped over the middle, then a piece left to ride off the end of its path.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/GameBuildList.h"
#include "game/scene/FinishedBurger.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

/// The spawned pieces, oldest first.
std::vector<Engine::GameObject*> Pieces() {
    std::vector<Engine::GameObject*> pieces;
    for (Engine::GameObject* o : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (o->Name().rfind("Ingredient(Clone)", 0) == 0) pieces.push_back(o);
    return pieces;
}

}  // namespace

TEST(FinishedBurgerTest, TheBurgerIsTakenAsItStoodBeforeTheTopple) {
    TestSupport::HeadlessEngine engine(GameBuildList({}));
    engine.Step();
    FinishedBurger* burger = TestSupport::FindNamed("FinishedBurger")->GetComponent<FinishedBurger>();
    ASSERT_NE(burger, nullptr);
    std::vector<FinishedBurger::Snapshot> finished;
    burger->burgerFinishedEvent.AddListener(
        [&](const FinishedBurger::Snapshot& s) { finished.push_back(s); });

    while (Engine::Time::CurrentTime() < 1.2f) engine.Step();
    engine.Backend().Tap({270, 432});  // start
    // Drop each piece as it passes over the middle, six times; the seventh rides off the end.
    // The tutorial holds the first in the middle and takes a tap once it has waited there half a second.
    int dropped = 0, held = 0;
    float lastX = 99;
    for (int frame = 0; frame < 60 * 60 && finished.empty(); ++frame) {
        const std::vector<Engine::GameObject*> pieces = Pieces();
        const float x = pieces.empty() ? 99 : pieces.back()->GetTransform().Position().x;
        if (dropped < 6 && static_cast<int>(pieces.size()) == dropped + 1 && std::abs(x) < 0.05f &&
            (dropped > 0 || held > 40)) {
            engine.Backend().Tap({270, 432});
            ++dropped;
        }
        held = x == lastX ? held + 1 : 0;
        lastX = x;
        engine.Step();
    }
    ASSERT_EQ(finished.size(), 1u) << dropped << " dropped";
    const FinishedBurger::Snapshot& s = finished[0];
    ASSERT_EQ(s.score, 6);
    ASSERT_EQ(s.pieces.size(), 6u);
    EXPECT_FALSE(s.daily);
    float below = 0;
    for (const FinishedBurger::Piece& p : s.pieces) {
        EXPECT_LT(std::abs(p.x), 0.3f);  // where it was dropped, not where the push sends it
        EXPECT_GT(p.y, below);
        below = p.y;
    }
    // A second later the toppler has blown the stack apart; the snapshot is what stood before.
    engine.StepSeconds(1.0f);
    const std::vector<Engine::GameObject*> after = Pieces();
    int moved = 0;
    for (std::size_t i = 0; i < s.pieces.size() && i < after.size(); ++i) {
        const Engine::Vector3 now = after[i]->GetTransform().Position();
        moved += std::abs(now.x - s.pieces[i].x) + std::abs(now.y - s.pieces[i].y) > 0.5f;
    }
    EXPECT_GE(moved, 3);
    ASSERT_TRUE(burger->Last().has_value());
    EXPECT_EQ(burger->Last()->pieces.size(), 6u);
}
