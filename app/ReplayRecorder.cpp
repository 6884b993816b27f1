#include "app/ReplayRecorder.h"

#include "app/ReplayCode.h"
#include "app/SceneObjects.h"
#include "game/flow/GameplayController.h"
#include "game/flow/ScoreHandler.h"
#include "game/flow/TutorialGameplay.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"

ReplayRecorder::~ReplayRecorder() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void ReplayRecorder::Attach(Settings settings) {
    settings_ = std::move(settings);
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void ReplayRecorder::SetMode(Replay::Mode mode, std::int32_t day) {
    settings_.mode = mode;
    settings_.day = day;
}

void ReplayRecorder::OnSceneLoaded(const Engine::Scene& scene) {
    GameplayController* controller = FindInScene<GameplayController>(scene);
    controller_ = Engine::Ref<GameplayController>(controller);
    mover_ = Engine::Ref<TransformMover>(FindInScene<TransformMover>(scene));
    score_ = Engine::Ref<ScoreHandler>(FindInScene<ScoreHandler>(scene));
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
        replay_.mode = settings_.mode;
        replay_.day = settings_.mode == Replay::Mode::Daily ? settings_.day : 0;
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
}
