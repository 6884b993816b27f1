// The stack in the real game scene: its wiring and tuning, played through the scene's own components.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/GameBuildList.h"
#include "game/flow/GameplayController.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Engine::Vector3;

constexpr float FrameTime = 1.0f / 60.0f;
// A piece's collider, the slab every kind shares.
constexpr float PieceHalfWidth = 0.5f * IngredientKinds::ColliderSize.x;
constexpr float PieceHeight = IngredientKinds::ColliderSize.y;

template <class T>
T* Find() {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

/// The game scene with the tutorial already completed and no advert settings (so no interstitial holds
/// the clock), started and playing.
class StackInPlay : public ::testing::Test {
protected:
    StackInPlay() : engine_(GameBuildList(), MakeOptions(data_, resources_)) {}

    static TestSupport::HeadlessEngine::Options MakeOptions(const TestSupport::TempDirectory& data,
                                                            const TestSupport::TempDirectory& resources) {
        std::ofstream(data.Path() / "prefs.json")
            << R"({"values":{"CompletedTutorialSaveDataKey":{"int":1}},"version":1})";
        TestSupport::HeadlessEngine::Options o =
            TestSupport::HeadlessEngine::Options::WithFrameTime(FrameTime);
        o.dataDirectory = data.Path();
        o.resourceDirectory = resources.Path();
        return o;
    }

    void SetUp() override {
        engine_.Step();
        controller_ = Engine::Ref<GameplayController>(Find<GameplayController>());
        spawner_ = Engine::Ref<IngredientSpawner>(Find<IngredientSpawner>());
        dropper_ = Engine::Ref<IngredientDropper>(Find<IngredientDropper>());
        mover_ = Engine::Ref<TransformMover>(Find<TransformMover>());
        ASSERT_TRUE(controller_ && spawner_ && dropper_ && mover_);
        spawner_->ingredientPhysicalSpawnEvent.AddListener([this](IngredientPhysical& i) {
            ++announced_;
            if (onAnnounced_) onAnnounced_(i);
        });
        // The first game of a process waits for a tap after its first second; later ones start alone.
        for (int frame = 0; !controller_->IsPlayingGame() && frame < 600; ++frame) {
            if (Engine::Time::CurrentTime() > 1.0f && frame % 10 == 0) engine_.Backend().Tap({270, 300});
            engine_.Step();
        }
        ASSERT_TRUE(controller_->IsPlayingGame());
    }

    /// Steps until `done` holds, for at most `seconds` of game time; answers whether it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) {
            if (done()) return true;
            engine_.Step();
        }
        return done();
    }

    const IngredientList& Stack() const { return spawner_->SpawnedIngredients(); }
    IngredientPhysical& Piece(std::size_t i) const { return *Stack().at(i).Get(); }

    /// Drops every announced piece at once from straight above the middle, until `count` have landed:
    /// a tidy stack.
    void BuildTidyStack(int count) {
        onAnnounced_ = [this](IngredientPhysical& piece) {
            const Vector3 p = piece.GetTransform().Position();
            piece.GetTransform().SetPosition({0.0f, p.y, 0.0f});
            dropper_->DropIngredient();
        };
        ASSERT_TRUE(StepUntil(
            [&] {
                return Stack().size() == static_cast<std::size_t>(count) &&
                       Piece(count - 1).HasRecordedImpact();
            },
            2.0f * static_cast<float>(count)))
            << Stack().size() << " pieces";
        onAnnounced_ = nullptr;
        engine_.StepSeconds(0.3f);  // settled
        ASSERT_TRUE(controller_->IsPlayingGame());
    }

    TestSupport::TempDirectory data_;
    TestSupport::TempDirectory resources_;
    TestSupport::HeadlessEngine engine_;
    Engine::Ref<GameplayController> controller_;
    Engine::Ref<IngredientSpawner> spawner_;
    Engine::Ref<IngredientDropper> dropper_;
    Engine::Ref<TransformMover> mover_;
    std::function<void(IngredientPhysical&)> onAnnounced_;
    int announced_ = 0;
};

// A piece waiting on the start marker that touches the top of the stack, and is released while still
// touching it, lands once released: the next piece comes, and the game goes on.
TEST_F(StackInPlay, APieceThatTouchesTheStackWhileCarriedStillLandsAndTheGameGoesOn) {
    BuildTidyStack(2);
    Engine::Ref<IngredientPhysical> touching;
    // The next piece, on the start marker in its wait, is put down onto the top of the stack: it touches
    // it while still carried. At its announcement it is dropped where it is.
    const Vector3 top = Piece(1).GetTransform().Position();
    onAnnounced_ = [&](IngredientPhysical& piece) {
        touching = Engine::Ref<IngredientPhysical>(piece);
        dropper_->DropIngredient();
    };
    ASSERT_TRUE(StepUntil([&] { return mover_->MovementTransform() != nullptr; }, 1.0f));
    Engine::Transform& waiting = *mover_->MovementTransform();
    waiting.SetPosition({top.x, top.y + PieceHeight - 0.01f, top.z});
    // Kept awake, as a piece that has just landed is, so the simulation sees the touch during the wait.
    ASSERT_TRUE(StepUntil(
        [&] {
            Piece(1).Rigidbody()->WakeUp();
            return static_cast<bool>(touching);
        },
        1.0f));
    const int announcedBefore = announced_;
    onAnnounced_ = nullptr;

    EXPECT_TRUE(StepUntil([&] { return touching->HasRecordedImpact(); }, 1.0f))
        << "the released piece never landed";
    EXPECT_TRUE(StepUntil([&] { return announced_ > announcedBefore; }, 2.0f))
        << "no next piece: the game is stuck";
    EXPECT_TRUE(controller_->IsPlayingGame());
}

// A press that comes after the piece was let go at the end marker (it still counts as that piece's drop)
// leaves the next piece, which the mover already carries, on its path.
TEST_F(StackInPlay, APressAfterAnEndMarkerReleaseDoesNotStopTheNextPiece) {
    // The path ends over the stack, so the piece let go there lands on it.
    Engine::Transform& end = *mover_->MarkerEnd();
    end.SetPosition({0.0f, end.Position().y, end.Position().z});
    ASSERT_TRUE(StepUntil([&] { return announced_ == 1; }, 2.0f));
    Engine::Transform* first = mover_->MovementTransform();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(StepUntil([&] { return mover_->MovementTransform() != first; }, 3.0f));  // let go at the end
    Engine::Transform* next = mover_->MovementTransform();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(dropper_->IsMonitoringForDrop());  // the first piece is still armed

    engine_.Backend().Tap({270, 300});
    engine_.Step(2);
    EXPECT_FALSE(dropper_->IsMonitoringForDrop());
    ASSERT_TRUE(StepUntil([&] { return announced_ == 2; }, 1.0f));
    const float startX = next->Position().x;
    engine_.StepSeconds(0.3f);
    EXPECT_EQ(mover_->MovementTransform(), next);
    EXPECT_GT(next->Position().x, startX + 0.3f) << "the next piece hangs on the start marker";
}

// Every piece is a copy of the bottom bun, whose contact shadow shows on the plate: a piece on its way
// casts none (a shadow in mid-air, sized for the bun) until it lands on the stack.
TEST_F(StackInPlay, APieceCastsItsContactShadowOnlyOnceItHasLanded) {
    auto shadowOf = [](const Engine::Transform& piece) -> const Engine::GameObject* {
        for (std::size_t i = 0; i < piece.ChildCount(); ++i) {
            if (piece.GetChild(i).GetGameObject().Name() == "ContactShadow")
                return &piece.GetChild(i).GetGameObject();
        }
        return nullptr;
    };
    BuildTidyStack(2);
    const Engine::Transform* landed = &Piece(1).GetTransform();
    ASSERT_TRUE(StepUntil(
        [&] { return mover_->MovementTransform() && mover_->MovementTransform() != landed; }, 2.0f));
    // From the moment it is copied, through the wait before it is announced, and while it is carried.
    for (int frame = 0; frame < 45; ++frame) {
        const Engine::GameObject* shadow = shadowOf(*mover_->MovementTransform());
        ASSERT_NE(shadow, nullptr);
        EXPECT_FALSE(shadow->ActiveSelf()) << "frame " << frame;
        engine_.Step();
    }
    EXPECT_TRUE(shadowOf(*landed)->ActiveSelf());
    EXPECT_TRUE(shadowOf(Piece(0).GetTransform())->ActiveSelf());
}

// A perfect player, who drops every piece the moment it is over the middle of the stack, never loses:
// however tall the burger, a carried piece keeps the clearance above the real top of the stack that the
// first piece had over the bottom bun (the kinds are drawn 0.24 to 0.36 tall, while every collider is 0.3 and
// the stack settles a little under each piece).
TEST_F(StackInPlay, PerfectPlayKeepsTheClearanceAboveTheStackAndNeverLoses) {
    constexpr int Pieces = 300;
    constexpr float baseTop = 0.3f;  // the bottom bun's collider, centred 0.15 above the plate
    // The highest point of the pieces that have landed, the bottom bun's top before any.
    auto stackTop = [&] {
        float top = baseTop;
        for (const Engine::Ref<IngredientPhysical>& ref : Stack()) {
            const IngredientPhysical* piece = ref.Get();
            if (piece && piece->HasRecordedImpact())
                top = std::max(top, piece->GetTransform().Position().y + 0.5f * PieceHeight);
        }
        return top;
    };
    std::vector<float> clearances;  // per piece, the lowest clearance while it was carried
    ASSERT_TRUE(StepUntil(
        [&] {
            EXPECT_TRUE(controller_->IsPlayingGame()) << "lost after " << Stack().size() << " pieces";
            if (!controller_->IsPlayingGame()) return true;
            Engine::Transform* carried = mover_->MovementTransform();
            if (!carried || !dropper_->IsMonitoringForDrop() || Stack().empty() ||
                &Stack().back()->GetTransform() != carried) {
                return Stack().size() > static_cast<std::size_t>(Pieces);
            }
            const std::size_t index = Stack().size() - 1;
            if (clearances.size() <= index) clearances.resize(index + 1, 1e9f);
            const Vector3 p = carried->Position();
            clearances[index] = std::min(clearances[index], p.y - 0.5f * PieceHeight - stackTop());
            if (p.x >= 0.0f) {
                carried->SetPosition({0.0f, p.y, 0.0f});
                dropper_->DropIngredient();
            }
            return false;
        },
        2.0f * Pieces));
    ASSERT_TRUE(controller_->IsPlayingGame());
    ASSERT_GE(clearances.size(), static_cast<std::size_t>(Pieces));
    const float first = clearances[0];  // over the bottom bun
    float lowest = first;
    float highest = first;
    for (std::size_t i = 0; i < clearances.size(); ++i) {
        lowest = std::min(lowest, clearances[i]);
        highest = std::max(highest, clearances[i]);
        EXPECT_NEAR(clearances[i], first, 0.08f) << "piece " << i;
    }
    EXPECT_GT(lowest, 0.3f);
    RecordProperty("ClearanceBand", std::to_string(lowest) + " to " + std::to_string(highest));
}

// The tap on "Play again" is the button's alone: the dropper, still armed with the piece the ended game
// let go, takes no drop from it before the scene reloads.
TEST_F(StackInPlay, ThePlayAgainTapDropsNothingInTheEndedGame) {
    BuildTidyStack(2);
    ASSERT_TRUE(StepUntil([&] { return dropper_->IsMonitoringForDrop(); }, 2.0f));
    int drops = 0;
    dropper_->dropIngredientAction.Add([&] { ++drops; });
    IngredientPhysical& top = Piece(Stack().size() - 1);
    top.detectedFallAction.Invoke(top);  // the top piece reports a fall: the game ends
    ASSERT_TRUE(controller_->IsInEndGame());
    Engine::GameObject* restart = TestSupport::FindNamed("RestartButton");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(StepUntil([&] { return restart->ActiveInHierarchy(); }, 2.0f));
    engine_.Step();  // laid out
    const Engine::Rect r = restart->GetComponent<Engine::RectTransform>()->ScreenRect();
    engine_.Backend().Tap({r.x + 0.5f * r.width, r.y + 0.5f * r.height});
    ASSERT_TRUE(StepUntil([&] { return !controller_; }, 1.0f)) << "the tap did not reload the game";
    EXPECT_EQ(drops, 0);
}

// At the end of a game every stack, however tidy, is blown over: within two seconds every piece but
// the bottom one has left its place in the column.
class StackInPlayTopple : public StackInPlay, public ::testing::WithParamInterface<int> {};

TEST_P(StackInPlayTopple, ATidyStackIsBlownOverWithinTwoSeconds) {
    const int count = GetParam();
    BuildTidyStack(count);
    std::vector<Vector3> stood;
    for (int i = 0; i < count; ++i) {
        stood.push_back(Piece(i).GetTransform().Position());
        ASSERT_LT(std::hypot(stood.back().x, stood.back().z), 0.25f) << "not a tidy stack at " << i;
    }
    IngredientPhysical& top = Piece(count - 1);
    top.detectedFallAction.Invoke(top);  // the top piece reports a fall: the game ends
    ASSERT_TRUE(controller_->IsInEndGame());
    engine_.StepSeconds(2.0f);
    for (int i = 1; i < count; ++i) {
        const Vector3 p = Piece(i).GetTransform().Position();
        const bool offColumn = std::hypot(p.x - stood[i].x, p.z - stood[i].z) > PieceHalfWidth;
        const bool offLayer = std::fabs(p.y - stood[i].y) > PieceHeight;
        EXPECT_TRUE(offColumn || offLayer)
            << "piece " << i << " of " << count << " still stands at " << p.x << ", " << p.y << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StackInPlayTopple, ::testing::Values(2, 3, 5, 8, 12, 16),
                         [](const auto& info) { return std::to_string(info.param) + "Pieces"; });

}  // namespace
