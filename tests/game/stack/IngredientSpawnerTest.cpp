/*
 * Runs the spawner in a small built scene and follows pieces from the start of a game through
 * cloning, announcement, travel and release to the clearing before a restart. SpawnerScene wires
 * the timer, mover and template to the spawner and records its three events, while the tests drive
 * the game flow and step the clock. Expected times add up from the scene's settings: the clone
 * appears 1 s after the start, is announced about half a second later, and then needs 4 s to
 * cross.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/general/SetTimer.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/game/GameplayTestScene.h"

namespace {

using Engine::Vector3;

/// A kinematic template on a plate, a mover 4 units wide at 1 unit a second, a 1 s start delay and the
/// spawner, with every announcement recorded.
struct SpawnerScene {
    Engine::Ref<IngredientSpawner> spawner;
    Engine::Ref<IngredientPhysical> original;
    Engine::Ref<TransformMover> mover;
    Engine::Ref<Engine::Transform> end;
    std::vector<std::string> events;
    std::vector<Engine::Ref<IngredientPhysical>> announced;
    std::vector<const IngredientList*> lists;
    // Must stay the last member. Its constructor runs the lambda below, which fills the members
    // above, so they have to exist by then; it is also destroyed first, while the vectors its
    // listeners write to are still alive.
    GameplayTest::Scene scene;

    SpawnerScene()
        : scene([this](Engine::GameObject& gameplay) {
              auto& plate = Engine::GameObject::Create("Plate");
              // The plate's top is at -0.6 + 0.5 = -0.1, level with the underside of a 0.2 tall
              // template resting at height 0. It reaches to x = 3, so a piece let go at the end
              // marker, x = 2, comes down on it.
              plate.GetTransform().SetPosition({0, -0.6f, 0});
              plate.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({6, 1, 6}));
              auto& t = Engine::GameObject::Create("Ingredient");
              Engine::Rigidbody::Settings body;
              body.isKinematic = true;
              auto& rb = t.AddComponent<Engine::Rigidbody>(body);
              t.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({1, 0.2f, 1}));
              original = Engine::Ref<IngredientPhysical>(
                  t.AddComponent<IngredientPhysical>(GameplayTest::IngredientOn(rb)));

              auto& s = Engine::GameObject::Create("MarkerStart");
              s.GetTransform().SetPosition({-2, 1, 0});
              auto& e = Engine::GameObject::Create("MarkerEnd");
              e.GetTransform().SetPosition({2, 1, 0});
              end = Engine::Ref<Engine::Transform>(e.GetTransform());
              mover = Engine::Ref<TransformMover>(
                  Engine::GameObject::Create("Mover", gameplay.GetTransform())
                      .AddComponent<TransformMover>(TransformMover::Settings{
                          1.0f, Engine::Ref<Engine::Transform>(s.GetTransform()), end, 0.0f}));
              auto& so = Engine::GameObject::Create("Spawner", gameplay.GetTransform());
              auto& timer = so.AddComponent<Keld::General::SetTimer>(1.0f);
              auto& sp = so.AddComponent<IngredientSpawner>(IngredientSpawner::Settings{
                  original, mover, Engine::Ref<Keld::General::SetTimer>(timer), {}, original});
              spawner = Engine::Ref<IngredientSpawner>(sp);
              // All three listeners write to one list, so a test can check the order between
              // different events as well as their number.
              sp.ingredientSpawnedEvent.AddListener([this] { events.push_back("spawned"); });
              sp.ingredientPhysicalSpawnEvent.AddListener([this](IngredientPhysical& i) {
                  events.push_back("physical");
                  announced.emplace_back(i);
              });
              sp.ingredientStackUpdatedEvent.AddListener([this](const std::shared_ptr<IngredientList>& list) {
                  events.push_back("stack " + std::to_string(list->size()));
                  // The address is kept only to compare identity between announcements.
                  lists.push_back(list.get());
              });
          }) {
        scene.Step();
    }

    /// The clones in the scene, by name.
    std::vector<std::string> CloneNames() {
        std::vector<std::string> names;
        for (Engine::GameObject* o : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            // The template carries the same component, so it is left out by address. Clones
            // already marked for destruction can still be among the roots and must not count.
            if (o->GetComponent<IngredientPhysical>() && o != &original->GetGameObject() &&
                !o->IsDestroyPending()) {
                names.push_back(o->Name());
            }
        }
        return names;
    }
};

}  // namespace

TEST(IngredientSpawnerTest, FirstSpawnWaitsForTheStartDelayThenHalfASecondOnTheStartMarker) {
    SpawnerScene s;
    s.scene.StepSeconds(3.0f);
    EXPECT_TRUE(s.CloneNames().empty());  // nothing before the game starts
    s.scene.GetDriver().StartGame();
    EXPECT_EQ(s.original->CurrentIngredientType(), IngredientType::Bun);
    // Steps to just before the 1 s delay ends; the next 0.05 s carries the clock to 1.03 s, just
    // past it.
    s.scene.StepSeconds(0.98f);
    EXPECT_TRUE(s.CloneNames().empty());
    s.scene.StepSeconds(0.05f);
    ASSERT_EQ(s.CloneNames(), std::vector<std::string>{"Ingredient(Clone)(0)"});
    // The clone exists but is still in its half-second wait, so nothing has been announced and the
    // mover stands still.
    EXPECT_TRUE(s.events.empty());
    EXPECT_TRUE(s.mover->Paused());
    // Brings the clock to 1.55 s, past the 1.5 s at which delay and wait are both over.
    s.scene.StepSeconds(0.52f);
    EXPECT_EQ(s.events, (std::vector<std::string>{"spawned", "physical", "stack 1"}));
    EXPECT_FALSE(s.mover->Paused());
    ASSERT_EQ(s.announced.size(), 1u);
    // The template below the first piece was made a Bun at the start, so the rule cannot pick Bun
    // here.
    EXPECT_NE(s.announced[0]->CurrentIngredientType(), IngredientType::Bun);
    EXPECT_TRUE(s.announced[0]->Rigidbody()->IsKinematic());
}

TEST(IngredientSpawnerTest, UntappedIngredientsFallFromTheEndMarkerAndTheNextComesAtOnce) {
    SpawnerScene s;
    s.scene.GetDriver().StartGame();
    s.scene.StepSeconds(1.6f);  // first announced, travelling
    ASSERT_EQ(s.announced.size(), 1u);
    IngredientPhysical& first = *s.announced[0];
    // Stops in the frame the second clone appears. The limit of 400 frames makes a missing clone
    // fail the checks below instead of looping for ever.
    for (int frame = 0; frame < 400 && s.CloneNames().size() < 2; ++frame) s.scene.Step();
    EXPECT_FALSE(first.Rigidbody()->IsKinematic());
    EXPECT_NEAR(first.GetTransform().Position().x, 2.0f, 0.05f);
    EXPECT_EQ(s.CloneNames().size(), 2u);
    // The released one lands on the plate, but it is no longer the newest: no third clone comes of it.
    s.scene.StepSeconds(0.8f);
    EXPECT_TRUE(first.HasRecordedImpact());
    // The same 0.8 s also covers the second clone's half-second wait, so it has been announced by
    // now.
    ASSERT_EQ(s.announced.size(), 2u);
    EXPECT_EQ(s.CloneNames().size(), 2u);
    // Every kind differs from the one below.
    EXPECT_NE(s.announced[1]->CurrentIngredientType(), s.announced[0]->CurrentIngredientType());
    EXPECT_EQ(s.lists[0], s.lists[1]);  // the same list object each time
    EXPECT_EQ(s.spawner->SpawnedIngredients().back(), s.announced[1]);
}

TEST(IngredientSpawnerTest, TheEndReleasesTheHeldIngredientAndThePreStartClearsTheGame) {
    SpawnerScene s;
    s.scene.GetDriver().StartGame();
    s.scene.StepSeconds(1.8f);
    ASSERT_EQ(s.announced.size(), 1u);
    // At 1.8 s the first piece is announced and on its way, so the end of the game finds it still
    // held by the mover.
    s.scene.GetDriver().EndGame(false);
    EXPECT_FALSE(s.announced[0]->Rigidbody()->IsKinematic());
    EXPECT_FALSE(s.mover->MovementActive());
    s.scene.Step();
    s.scene.GetDriver().Restart();
    s.scene.Step();
    EXPECT_TRUE(s.CloneNames().empty());
    EXPECT_TRUE(s.spawner->SpawnedIngredients().empty());
    s.scene.GetDriver().StartGame();
    s.scene.StepSeconds(1.1f);
    // One clone, numbered 0 again, shows that the restart reset the numbering and that the new
    // game went through its own start delay.
    EXPECT_EQ(s.CloneNames(), std::vector<std::string>{"Ingredient(Clone)(0)"});
}

// Three is the least that works because the two kinds below a new piece are also ruled out: with
// three left, one can still be drawn.
TEST(IngredientSpawnerTest, ABlacklistThatLeavesFewerThanThreeKindsIsRefused) {
    IngredientSpawner::Settings settings;
    // Lists all but the last three rows. With 8 kinds, for example, k runs from 0 to 4 and rows 5,
    // 6 and 7 stay allowed.
    for (std::size_t k = 0; k + 3 < IngredientKinds::Count; ++k)
        settings.blacklistedIngredients.push_back(IngredientKinds::Rows[k].type);
    settings.blacklistedIngredients.push_back(IngredientKinds::Rows.front().type);  // twice: still one kind
    EXPECT_NO_THROW(IngredientSpawner{settings});                                   // three left: allowed
    // This is the first row the loop left out, row 5 of 8 in that example, so only the last two
    // remain.
    settings.blacklistedIngredients.push_back(IngredientKinds::Rows[IngredientKinds::Count - 3].type);
    EXPECT_THROW(IngredientSpawner{settings}, std::invalid_argument);  // two: the rule could draw for ever
}
