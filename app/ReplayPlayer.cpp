#include "app/ReplayPlayer.h"

#include "app/SceneObjects.h"
#include "game/flow/GameplayController.h"
#include "game/flow/ScoreHandler.h"
#include "game/flow/TutorialGameplay.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {
/// The first game of a launch starts only on a tap after this much game time (see the start handler).
constexpr float EarliestStartTap = 1.05f;
/// Ticks between two taps to start, so each is a separate press.
constexpr int StartTapSpacing = 4;
/// After the last tap, the game ends within this many ticks: the pieces go on to the end of their path
/// and fall (unit: ticks).
constexpr long long TicksAfterLastTap = 60 * 120;
}  // namespace

ReplayPlayer::~ReplayPlayer() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void ReplayPlayer::Attach(Settings settings) {
    settings_ = std::move(settings);
    Engine::Input::SetPointerIgnored(true);
    // Before the scene wakes: the start handler reads it then.
    if (settings_.restoreState && !settings_.replay.tapToStart) GameplayController::MarkPlayedSinceBoot();
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

long long ReplayPlayer::TickBound() const {
    const long long lastTap = settings_.replay.taps.empty() ? 0 : settings_.replay.taps.back();
    return 60 * 60 + settings_.replay.startTicks + lastTap + TicksAfterLastTap;
}

void ReplayPlayer::SkipToEnd() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const long long bound = TickBound();
    while (!finished_ && !runtime.QuitRequested() && Engine::Time::FrameCount() < bound)
        runtime.AdvanceTicks(1);
}

void ReplayPlayer::OnSceneLoaded(const Engine::Scene& scene) {
    // The replay is the launch's first game; a restart after it is the player's own.
    if (sceneSeen_) return;
    sceneSeen_ = true;
    GameplayController* controller = FindInScene<GameplayController>(scene);
    controller_ = Engine::Ref<GameplayController>(controller);
    mover_ = Engine::Ref<TransformMover>(FindInScene<TransformMover>(scene));
    score_ = Engine::Ref<ScoreHandler>(FindInScene<ScoreHandler>(scene));
    if (controller) controller->EndedGameAction.Add([this] { OnGameEnded(); });
    // The tutorial decides at the start of play whether it holds the first piece.
    if (settings_.restoreState)
        Engine::PlayerPrefs::SetInt(TutorialGameplay::CompletedTutorialSaveKey,
                                    settings_.replay.tutorial ? 0 : 1);
}

void ReplayPlayer::BeforeUpdate() {
    if (finished_ || startTick_ < 0 || atFirstPiece_ || !settings_.restoreState) return;
    if (Engine::Time::FrameCount() - startTick_ != static_cast<int>(settings_.replay.startTicks)) return;
    // The tick in which the first piece comes, in the recorded game as here: the real-time start delays
    // count the same ticks in every run.
    atFirstPiece_ = true;
    Engine::Random::SetState(settings_.replay.randomState);
    Engine::Time::RestoreGameClock(settings_.replay.clockTicks);
    originTicks_ = Engine::Time::GameTickCount();
}

void ReplayPlayer::QueueTapsForNextTick() {
    const std::vector<std::uint32_t>& taps = settings_.replay.taps;
    // A tap stamped k acts in the tick whose game clock is k ticks past the first piece's; a held tick
    // (paused) does not advance it, so nothing is queued into one.
    if (Engine::Application::IsPaused() || Engine::Time::TimeScale() == 0.0f) return;
    const long long next = atFirstPiece_ ? Engine::Time::GameTickCount() + 1 - originTicks_ : 0;
    while (nextTap_ < taps.size() && taps[nextTap_] <= next) {
        const Engine::Vector2 screen = Engine::Input::ScreenSize();
        Engine::Input::QueueTap({screen.x * 0.5f, screen.y * 0.45f});
        ++nextTap_;
    }
}

void ReplayPlayer::AfterLateUpdate() {
    if (finished_) {
        if (settings_.quitAtEnd) Engine::Runtime::Current().Quit();
        return;
    }
    const GameplayController* controller = controller_.Get();
    if (!controller) return;
    const int tick = Engine::Time::FrameCount();
    if (startTick_ < 0) {
        if (controller->IsPlayingGame()) {
            startTick_ = tick;
        } else {
            // Only the first game of a launch waits for a tap.
            if (controller->IsInPreStart() && !GameplayController::HasPlayedSinceBoot() &&
                Engine::Time::CurrentTime() > EarliestStartTap && tick - lastStartTap_ >= StartTapSpacing &&
                !Engine::Application::IsPaused()) {
                const Engine::Vector2 screen = Engine::Input::ScreenSize();
                Engine::Input::QueueTap({screen.x * 0.5f, screen.y * 0.45f});
                lastStartTap_ = tick;
            }
            return;
        }
    }
    const long long sinceStart = tick - startTick_;
    if (!settings_.restoreState) {
        // Taps only: the first piece is where this run's game puts it, seen as the recorder sees it.
        if (!atFirstPiece_) {
            const TransformMover* mover = mover_.Get();
            if (!mover || !mover->MovementTransform()) return;
            atFirstPiece_ = true;
            originTicks_ = Engine::Time::GameTickCount();
        }
        QueueTapsForNextTick();
        return;
    }
    if (atFirstPiece_ && sinceStart == settings_.replay.startTicks) {
        const TransformMover* mover = mover_.Get();
        if (!mover || !mover->MovementTransform())
            Engine::Log::Warning(
                "the replay is out of step with this game: its first piece came at another time");
    }
    // From the tick before the first piece's on, the next tick may hold a tap.
    if (sinceStart + 1 >= settings_.replay.startTicks) QueueTapsForNextTick();
}

void ReplayPlayer::OnGameEnded() {
    if (finished_) return;
    finished_ = true;
    const ScoreHandler* score = score_.Get();
    finalScore_ = score ? score->Score() : 0;
    // From here the player plays on: the game over panel and the restart control are theirs.
    Engine::Input::SetPointerIgnored(false);
    if (settings_.onEnded) settings_.onEnded(finalScore_);
}
