#include "app/ReplayRecorder.h"

#include "app/ReplayCode.h"
#include "app/SceneObjects.h"
#include "game/flow/DailyBurger.h"
#include "game/flow/GameplayController.h"
#include "game/flow/ScoreHandler.h"
#include "game/flow/TutorialGameplay.h"
#include "game/scene/DailyPanel.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/host/Host.h"

ReplayRecorder::~ReplayRecorder() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void ReplayRecorder::Attach(Settings settings) {
    settings_ = std::move(settings);
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void ReplayRecorder::OnSceneLoaded(const Engine::Scene& scene) {
    GameplayController* controller = FindInScene<GameplayController>(scene);
    controller_ = Engine::Ref<GameplayController>(controller);
    mover_ = Engine::Ref<TransformMover>(FindInScene<TransformMover>(scene));
    score_ = Engine::Ref<ScoreHandler>(FindInScene<ScoreHandler>(scene));
    daily_ = Engine::Ref<DailyBurger>(FindInScene<DailyBurger>(scene));
    dailyPanel_ = Engine::Ref<DailyPanel>(FindInScene<DailyPanel>(scene));
    phase_ = Phase::BeforeStart;
    tapToStart_ = !GameplayController::HasPlayedSinceBoot();
    // The game itself never subscribes to the controller's lists, so listening here changes no order.
    if (controller) controller->EndedGameAction.Add([this] { OnGameEnded(); });
}

void ReplayRecorder::BeforeUpdate() {
    // The state that the tick's updates start from: if the first piece comes in this tick, it is what a
    // replay must set in the same place.
    if (phase_ != Phase::BeforeFirstPiece) return;
    randomAtTick_ = Engine::Random::GetState();
    clockAtTick_ = Engine::Time::GameTickCount();
    tutorialAtTick_ = !TutorialGameplay::HasCompletedTutorial();
}

void ReplayRecorder::AfterLateUpdate() {
    const GameplayController* controller = controller_.Get();
    if (!controller) return;
    if (phase_ == Phase::BeforeStart) {
        if (!controller->IsPlayingGame()) {
            // How this game is going to start: the order of the start's work within its tick differs.
            tapToStart_ = !GameplayController::HasPlayedSinceBoot();
            return;
        }
        phase_ = Phase::BeforeFirstPiece;
        startTick_ = Engine::Time::FrameCount();
        return;
    }
    if (phase_ == Phase::BeforeFirstPiece) {
        const TransformMover* mover = mover_.Get();
        if (!mover || !mover->MovementTransform()) return;
        phase_ = Phase::Playing;
        replay_ = Replay{};
        // Whether this game is a daily burger is the game's own choice at its start (an option, or the
        // start screen's offer), and its day is settled by now.
        const DailyBurger* daily = daily_.Get();
        if (const std::optional<DailyDate> date = daily ? daily->GameDate() : std::nullopt) {
            replay_.mode = Replay::Mode::Daily;
            replay_.day = date->DaysSinceEpoch();
        }
        replay_.randomState = randomAtTick_;
        replay_.clockTicks = clockAtTick_;
        replay_.startTicks = static_cast<std::uint32_t>(Engine::Time::FrameCount() - startTick_);
        replay_.tutorial = tutorialAtTick_;
        replay_.tapToStart = tapToStart_;
        originTicks_ = clockAtTick_;
    }
    // The taps the game acts on: a press on a button (pause, sound) drops nothing.
    if (phase_ == Phase::Playing && Engine::Input::GetMouseButtonDown(0) &&
        !Engine::EventSystem::IsPointerOverUi() && replay_.taps.size() < ReplayCode::MaxTaps) {
        const long long at = Engine::Time::GameTickCount() - originTicks_;
        if (replay_.taps.empty() || at > replay_.taps.back())
            replay_.taps.push_back(static_cast<std::uint32_t>(at));
    }
}

void ReplayRecorder::OnGameEnded() {
    if (phase_ != Phase::Playing) return;
    phase_ = Phase::Ended;
    const ScoreHandler* score = score_.Get();
    replay_.score = score ? static_cast<std::uint32_t>(std::max(0, score->Score())) : 0;
    try {
        lastCode_ = ReplayCode::Encode(replay_);
    } catch (const std::invalid_argument& e) {
        // A game past a code's bounds (hours long, thousands of taps) has no code.
        Engine::Log::Warning(std::string("this game has no replay code: ") + e.what());
        return;
    }
    if (settings_.onCode) settings_.onCode(lastCode_);
    // A daily game's share text carries the link that plays it, where there is a page to link to.
    if (replay_.mode == Replay::Mode::Daily) {
        if (DailyPanel* panel = dailyPanel_.Get()) panel->SetReplayLink(Engine::Host::ReplayLink(lastCode_));
    }
}
