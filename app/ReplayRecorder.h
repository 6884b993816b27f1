#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/Replay.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"

class DailyBurger;
class DailyPanel;
class GameplayController;
class ScoreHandler;
class TransformMover;

/// Records every game as a replay, whoever plays it (a person, the bot, scripted taps): the state as its
/// first piece comes, then the game tick of each tap the game reads, and at the end the score. Each
/// finished game's code goes to `onCode`, and a daily game's link to its daily panel's share text. It
/// only watches: it never changes what the game does.
class ReplayRecorder final : public Engine::RuntimeModule {
public:
    struct Settings {
        /// Called with each finished game's code (for `--record FILE`, the page's Share).
        std::function<void(const std::string&)> onCode;
    };

    ReplayRecorder() = default;
    ~ReplayRecorder() override;

    void Attach(Settings settings);
    /// The code of the last finished game; empty before the first.
    const std::string& LastCode() const { return lastCode_; }

    void BeforeUpdate() override;
    void AfterLateUpdate() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void OnGameEnded();

    Settings settings_;
    Engine::SubscriptionId sceneSubscription_ = 0;
    Engine::Ref<GameplayController> controller_;
    Engine::Ref<TransformMover> mover_;
    Engine::Ref<ScoreHandler> score_;
    Engine::Ref<DailyBurger> daily_;
    Engine::Ref<DailyPanel> dailyPanel_;

    enum class Phase { BeforeStart, BeforeFirstPiece, Playing, Ended };
    Phase phase_ = Phase::BeforeStart;
    int startTick_ = 0;
    long long originTicks_ = 0;
    std::array<std::uint32_t, 4> randomAtTick_{};
    long long clockAtTick_ = 0;
    bool tutorialAtTick_ = false;
    bool tapToStart_ = true;
    Replay replay_;
    std::string lastCode_;
};
