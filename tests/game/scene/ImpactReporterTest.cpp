#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

#include "game/GameBuildList.h"
#include "game/flow/GameplayController.h"
#include "game/scene/GameSounds.h"
#include "game/scene/ImpactReporter.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Pieces with real bodies over a static plate: the knocks come from the simulation's contacts.
class ImpactReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSounds::SetSoundOn(true);
        engine_.Step();
        sounds_ = &Engine::GameObject::Create("Sounds").AddComponent<GameSounds>();
        sounds_->playMusic = false;
    }
    void TearDown() override { GameSounds::SetSoundOn(true); }
    void Plate() {
        Engine::GameObject& plate = Engine::GameObject::Create("Plate");
        plate.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
        Engine::BoxCollider::Settings box;
        box.size = {80.0f, 0.2f, 4.0f};  // wide enough for a piece out of sight
        plate.AddComponent<Engine::BoxCollider>(box);
    }
    void Piece(float y, float x = 0.0f) {
        Engine::GameObject& piece = Engine::GameObject::Create("Piece");
        piece.GetTransform().SetPosition({x, y, 0.0f});
        piece.AddComponent<Engine::Rigidbody>();
        Engine::BoxCollider::Settings box;
        box.size = IngredientKinds::ColliderSize;
        piece.AddComponent<Engine::BoxCollider>(box);
        piece.AddComponent<IngredientPhysical>();
        piece.AddComponent<ImpactReporter>(Engine::Ref<GameSounds>(*sounds_));
    }
    /// Knocks heard over `seconds`, and the most of them that started within one knock window.
    std::pair<int, int> Listen(float seconds) {
        auto& backend = engine_.Backend();
        std::vector<float> at;
        float t = 0;
        while (t < seconds) {
            const int before = backend.PlayedSoundCount();
            engine_.Step();
            t += 1.0f / 60.0f;
            for (int i = before; i < backend.PlayedSoundCount(); ++i) at.push_back(t);
            if (backend.PlayedSoundCount() > before) {
                EXPECT_EQ(backend.LastSoundName(), "impact");
            }
        }
        int most = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            int within = 0;
            for (std::size_t j = i; j < at.size() && at[j] < at[i] + sounds_->knockWindow - 1e-4f; ++j)
                ++within;
            most = std::max(most, within);
        }
        return {static_cast<int>(at.size()), most};
    }

    TestSupport::HeadlessEngine engine_;
    GameSounds* sounds_ = nullptr;
};

TEST_F(ImpactReporterTest, AStackThatRestsIsSilent) {
    Plate();
    for (int i = 0; i < 4; ++i) Piece(0.15f + 0.3f * static_cast<float>(i));
    sounds_->OnGameEnded();
    EXPECT_EQ(Listen(1.0f).first, 0);
}

TEST_F(ImpactReporterTest, FallingPiecesKnockAsTheyStrikeThePlateAndEachOtherButNotTooOften) {
    Plate();
    for (int i = 0; i < 6; ++i) Piece(1.5f + 0.6f * static_cast<float>(i), 0.3f * static_cast<float>(i % 3));
    sounds_->OnGameEnded();
    const auto [knocks, most] = Listen(2.0f);
    EXPECT_GE(knocks, 3);
    EXPECT_LE(most, sounds_->knocksPerWindow);
}

TEST_F(ImpactReporterTest, OnlyTheImpactsInTheCamerasSightKnock) {
    Engine::GameObject& eye = Engine::GameObject::Create("Camera");
    eye.AddComponent<Engine::Camera>().SetOrthographicSize(3.0f);
    Plate();
    Piece(1.2f, 30.0f);  // far off to the side: unseen
    sounds_->OnGameEnded();
    EXPECT_EQ(Listen(1.0f).first, 0);
    Piece(1.2f);
    EXPECT_EQ(Listen(1.0f).first, 1);
}

TEST_F(ImpactReporterTest, OnePieceStrikingKnocksOnceWhatItLandsOn) {
    Plate();
    Piece(0.15f);  // resting on the plate
    sounds_->OnGameEnded();
    EXPECT_EQ(Listen(0.3f).first, 0);
    Piece(1.2f);  // lands on the resting piece: both feel it, one knock
    EXPECT_EQ(Listen(1.0f).first, 1);
    Piece(1.2f, 2.0f);  // lands on the plate beside it
    EXPECT_EQ(Listen(1.0f).first, 1);
}

template <class T>
T* FindInScene() {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// The game scene's own pieces and tuning: a tidy stack built in play, then toppled at the end.
TEST(ImpactReporterInSceneTest, TheToppleOfARealStackKnocksAndBuildingItDoesNot) {
    GameSounds::SetSoundOn(true);
    TestSupport::TempDirectory data;
    std::ofstream(data.Path() / "prefs.json")
        << R"({"values":{"CompletedTutorialSaveDataKey":{"int":1}},"version":1})";
    TestSupport::HeadlessEngine::Options options;
    options.dataDirectory = data.Path();
    TestSupport::HeadlessEngine engine(GameBuildList(), options);
    engine.Step();
    auto* controller = FindInScene<GameplayController>();
    auto* spawner = FindInScene<IngredientSpawner>();
    auto* dropper = FindInScene<IngredientDropper>();
    ASSERT_TRUE(controller && spawner && dropper);
    for (int frame = 0; !controller->IsPlayingGame() && frame < 600; ++frame) {
        if (Engine::Time::CurrentTime() > 1.0f && frame % 10 == 0) engine.Backend().Tap({270, 300});
        engine.Step();
    }
    ASSERT_TRUE(controller->IsPlayingGame());

    // Counts the frames whose latest sound is a knock.
    auto& backend = engine.Backend();
    auto knockFrames = [&](float seconds) {
        int knocks = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            const int before = backend.PlayedSoundCount();
            engine.Step();
            knocks += backend.PlayedSoundCount() > before && backend.LastSoundName() == "impact";
        }
        return knocks;
    };
    // Each piece dropped straight over the middle as it comes: landings in play, no knocks.
    bool dropping = true;
    spawner->ingredientPhysicalSpawnEvent.AddListener([dropper, &dropping](IngredientPhysical& piece) {
        if (!dropping) return;
        const Engine::Vector3 p = piece.GetTransform().Position();
        piece.GetTransform().SetPosition({0.0f, p.y, 0.0f});
        dropper->DropIngredient();
    });
    int knocks = 0;
    for (int second = 0; second < 20 && spawner->SpawnedIngredients().size() < 7; ++second)
        knocks += knockFrames(1.0f);
    ASSERT_GE(spawner->SpawnedIngredients().size(), 7u);
    ASSERT_TRUE(controller->IsPlayingGame());
    EXPECT_EQ(knocks, 0);

    dropping = false;
    IngredientPhysical& top = *spawner->SpawnedIngredients().back().Get();
    top.detectedFallAction.Invoke(top);  // the top piece reports a fall: the game ends
    ASSERT_TRUE(controller->IsInEndGame());
    // The explosion's first strikes are heard; the pieces it flings out of sight land unheard.
    EXPECT_GE(knockFrames(8.0f), 1);
}

}  // namespace
