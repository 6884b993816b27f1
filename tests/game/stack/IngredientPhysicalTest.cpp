/*
 * Tests a single ingredient: when its contacts count as a landing or as a fall, and how it
 * switches and measures its visuals. The contact tests run real physics and log the two events in
 * order, so both sequence and number can be compared. A piece held as kinematic reports nothing
 * until it is released, and then its landing is reported once. The last test works without physics
 * and also checks that a copied piece is independent of its source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stack/IngredientPhysical.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/game/GameplayTestScene.h"

namespace {

using Engine::Vector3;
constexpr int fallLayer = 8;

/// One ingredient (a 0.5 box) with its reports logged, and whatever `extra` adds around it.
struct ContactScene {
    Engine::Ref<IngredientPhysical> ingredient;
    // Filled by handlers that capture this, so the scene object must stay where it was built. It
    // stands before scene so that it exists when the builder runs.
    std::vector<std::string> log;
    GameplayTest::Scene scene;

    ContactScene(Vector3 at, bool kinematic, std::function<void()> extra)
        : scene([=, this](Engine::GameObject&) {
              // The surroundings come first, so they are in place before the ingredient appears
              // among them.
              extra();
              auto& o = Engine::GameObject::Create("Ingredient");
              o.GetTransform().SetPosition(at);
              Engine::Rigidbody::Settings body;
              body.isKinematic = kinematic;
              auto& rb = o.AddComponent<Engine::Rigidbody>(body);
              o.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({0.5f, 0.5f, 0.5f}));
              // The mask holds the one bit for the fall layer, 1 << 8, so contacts with objects on
              // other layers are not falls.
              auto& i = o.AddComponent<IngredientPhysical>(GameplayTest::IngredientOn(rb, 1u << fallLayer));
              i.landedOnStackEvent.Add([this](IngredientPhysical& self) {
                  // Four characters keep two decimals of a height below ten: 0.35 prints as
                  // 0.350000 and is logged as "land 0.35".
                  log.push_back("land " + std::to_string(self.HeightOnImpact()).substr(0, 4));
              });
              i.detectedFallAction.Add([this](IngredientPhysical&) { log.push_back("fall"); });
              ingredient = Engine::Ref<IngredientPhysical>(i);
          }) {
        scene.Step();
    }
};

// Without a Rigidbody the box stays put. As a trigger it reports overlaps but holds nothing up.
Engine::GameObject& StaticBox(const char* name, Vector3 at, Vector3 size, int layer, bool trigger = false) {
    auto& o = Engine::GameObject::Create(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    o.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf(size, trigger));
    return o;
}

using Log = std::vector<std::string>;

}  // namespace

TEST(IngredientPhysicalTest,
     AFirstContactWithAFallObjectReportsTheFallThenTheLandingAndLaterContactsOnlyFalls) {
    ContactScene s({0, 1, 0}, false, [] { StaticBox("Detector", {0, 0, 0}, {4, 0.2f, 4}, fallLayer); });
    s.scene.StepSeconds(1.0f);
    // Must stop the test on failure, as the entries are indexed next.
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0], "fall");
    EXPECT_EQ(s.log[1].substr(0, 6), "land 0");
    // The detector's top is at 0.1 and the piece reaches 0.25 below its centre, so they touch with
    // the centre near 0.35. The tolerance allows for the piece moving on within one physics step.
    EXPECT_NEAR(s.ingredient->HeightOnImpact(), 0.35f, 0.05f);  // its own centre when it touched
    // Lifted and dropped again: the same kind of contact reports only the fall.
    s.ingredient->GetTransform().SetPosition({0, 1, 0});
    // Takes away any speed left from the first drop, so the second starts from rest.
    s.ingredient->Rigidbody()->SetVelocity({0, 0, 0});
    s.scene.StepSeconds(1.0f);
    // One new entry and not two: the landing has been used up, while a fall is reported again.
    EXPECT_EQ(s.log.size(), 3u);
    EXPECT_EQ(s.log.back(), "fall");
    EXPECT_NEAR(s.ingredient->HeightOnImpact(), 0.35f, 0.05f);
}

// A held piece that something touches has not landed: its landing is the first contact once released,
// also when it is released still touching (that contact begins again for the released body).
TEST(IngredientPhysicalTest, ALandingCountsOnlyOnceReleasedEvenWhenItWasTouchedWhileHeld) {
    // The ingredient is kinematic, which is how a piece is held: the rock can rest on it without
    // moving it.
    ContactScene s({0, 0, 0}, true, [] {
        auto& rock = Engine::GameObject::Create("Rock");
        rock.GetTransform().SetPosition({0, 1.5f, 0});
        rock.AddComponent<Engine::Rigidbody>();
        rock.AddComponent<Engine::BoxCollider>(GameplayTest::BoxOf({0.3f, 0.3f, 0.3f}));
    });
    s.scene.StepSeconds(1.5f);  // the rock has fallen onto the held piece and rests there
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(s.ingredient->HasRecordedImpact());

    s.ingredient->Rigidbody()->SetIsKinematic(false);  // released with the rock on it
    s.scene.Step(2);
    // A single entry, and a landing rather than a fall, since the rock is not on the fall layer.
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].substr(0, 4), "land");
    EXPECT_NEAR(s.ingredient->HeightOnImpact(), 0.0f, 0.01f);  // where it was let go
    s.scene.StepSeconds(1.0f);
    EXPECT_EQ(s.log.size(), 1u);  // and only once
}

TEST(IngredientPhysicalTest, FallTriggersCountOnlyOnceReleasedAndNeverAsALanding) {
    // The trigger spans heights -2.5 to -1.5 and the piece starts at its centre, so they overlap
    // from the first frame.
    ContactScene s({0, -2, 0}, true, [] { StaticBox("Detector", {0, -2, 0}, {4, 1, 4}, fallLayer, true); });
    s.scene.Step(5);  // held inside the trigger
    EXPECT_TRUE(s.log.empty());
    s.ingredient->GetTransform().SetPosition({0, 0, 0});
    // Still held, but now clear of the trigger, so that the old overlap ends. The fall after the
    // release is then a fresh entry from above.
    s.scene.Step(5);
    s.ingredient->EnablePhysics(true);
    s.scene.StepSeconds(1.0f);
    // Comparing the whole log shows both that the fall came once and that no landing came with it.
    EXPECT_EQ(s.log, Log{"fall"});
    EXPECT_FALSE(s.ingredient->HasRecordedImpact());
}

TEST(IngredientPhysicalTest, EnablingAKindShowsOnlyItsVisualsAndMeasuresTheLastOfThem) {
    Engine::Ref<IngredientPhysical> ingredient;
    Engine::Ref<Engine::Animation> animation;
    // In the order Bun, Patty, Egg, Patty; the vectors of flags compared below follow it.
    std::vector<Engine::Ref<Engine::GameObject>> visuals;
    GameplayTest::Scene scene([&](Engine::GameObject&) {
        auto& o = Engine::GameObject::Create("Ingredient");
        IngredientPhysical::Settings settings;
        struct Visual {
            IngredientType type;
            float height;
        };
        // Two Patty visuals: the later one gives the size.
        for (const Visual v : {Visual{IngredientType::Bun, 0.4f}, Visual{IngredientType::Patty, 0.2f},
                               Visual{IngredientType::Egg, 0.3f}, Visual{IngredientType::Patty, 0.25f}}) {
            auto& child =
                Engine::GameObject::Create(std::string(IngredientTypeName(v.type)), o.GetTransform());
            child.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Box({1, v.height, 1}));
            // Links a kind to one of its objects. A kind may be linked more than once, as Patty is
            // here.
            settings.ingredientObjectLinkers.emplace_back(v.type, child);
            visuals.emplace_back(child);
        }
        auto clip = std::make_shared<Engine::AnimationClip>("Pop");
        clip->SetLength(0.3f);
        Engine::Animation::Settings animationSettings;
        // Otherwise the clip could be running from the start, and IsPlaying would not show that
        // enabling a kind plays it.
        animationSettings.playAutomatically = false;
        auto& a = o.AddComponent<Engine::Animation>(clip, animationSettings);
        settings.animationComponent = Engine::Ref<Engine::Animation>(a);
        animation = Engine::Ref<Engine::Animation>(a);
        ingredient = Engine::Ref<IngredientPhysical>(o.AddComponent<IngredientPhysical>(std::move(settings)));
    });
    scene.Step();
    auto shown = [&] {
        std::vector<bool> v;
        for (const auto& visual : visuals) v.push_back(visual->ActiveSelf());
        return v;
    };
    ingredient->EnableIngredient(IngredientType::Patty);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));
    // The size is that of the last linked Patty, 0.25; it is neither the first one's 0.2 nor their
    // sum.
    EXPECT_FLOAT_EQ(ingredient->CurrentVerticalSize(), 0.25f);
    EXPECT_TRUE(animation->IsPlaying());

    ingredient->DisableIngredient();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // Disabling hides the visuals but keeps the kind on record.
    EXPECT_EQ(ingredient->CurrentIngredientType(), IngredientType::Patty);
    ingredient->EnableIngredient(IngredientType::Egg);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FLOAT_EQ(ingredient->CurrentVerticalSize(), 0.3f);

    // A kind with no visual: nothing shown, the size kept, the kind recorded, the clip played again.
    animation->Stop();
    // The clip was stopped just before, so finding it playing again is due to this call. The size
    // stays at the Egg's 0.3 because there is no visual to measure.
    ingredient->EnableIngredient(IngredientType::Cheese);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FLOAT_EQ(ingredient->CurrentVerticalSize(), 0.3f);
    EXPECT_EQ(ingredient->CurrentIngredientType(), IngredientType::Cheese);
    EXPECT_TRUE(animation->IsPlaying());

    // A copy starts fresh and drives its own visuals.
    IngredientPhysical* copy =
        Engine::Instantiate(ingredient->GetGameObject()).GetComponent<IngredientPhysical>();
    // The source stands at size 0.3 and kind Cheese by now, so these start values show that its
    // state was not carried over.
    EXPECT_EQ(copy->CurrentVerticalSize(), 0.0f);
    EXPECT_EQ(copy->CurrentIngredientType(), IngredientType::Bun);
    EXPECT_FALSE(copy->HasRecordedImpact());
    copy->EnableIngredient(IngredientType::Bun);
    // The source's visuals stay hidden, so the copy's links lead to its own children and not to
    // the ones they were copied from.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // The Bun visual was created first, which makes it child 0 in the copy too.
    EXPECT_TRUE(copy->GetGameObject().ChildAt(0).ActiveSelf());
    EXPECT_FLOAT_EQ(copy->CurrentVerticalSize(), 0.4f);
}
