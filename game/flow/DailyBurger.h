#pragma once

#include <cstdint>
#include <optional>

#include "game/flow/DailyDate.h"
#include "game/flow/DailyProgress.h"
#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"

/// The daily burger: one game a day, the same for everyone, beside the free game.
///
/// Which of the two the process plays is chosen once for the process (`Choose`, by the program's
/// options or by the start screen's offer) and carries over restarts, as `HasPlayedSinceBoot` does. At
/// each start of a daily game this component seeds the shared random generator with the day's seed, so
/// every attempt of the day brings the same ingredients in the same order; at its end it records the
/// score as the day's result, or as practice when the day has one (`DailyProgress`). A free game it
/// leaves alone. Main thread only.
class DailyBurger final : public GameplayBehaviour {
public:
    /// A finished daily game.
    struct Finished {
        DailyDate date;
        std::int32_t score = 0;
        DailyProgress::Outcome outcome;
    };
    using FinishedEvent = Engine::InspectorEvent<const Finished&>;

    /// Plays the daily burger of `date` from the next start on; empty: the free game.
    static void Choose(std::optional<DailyDate> date);
    /// The day whose burger the process plays, or empty for the free game.
    static std::optional<DailyDate> Chosen();
    /// The launch's state: the free game.
    static void ResetForTests();

    /// Fired at the end of every daily game, after its result is stored.
    FinishedEvent dailyGameFinishedEvent;

    /// Wired to the start screen's offer: while the first game waits for its start, starts the daily
    /// burger (the chosen day's, else today's) in place of the free game. Anywhere else it does nothing.
    void StartDaily();
    /// Wired to the score's number.
    void OnScore(std::int32_t score) { score_ = score; }

    /// The day of the game being played or just ended, or empty for a free game.
    std::optional<DailyDate> GameDate() const { return gameDate_; }
    /// The last finished daily game of this scene, if any.
    const std::optional<Finished>& LastFinished() const { return finished_; }

    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    std::optional<DailyDate> gameDate_;
    // Only the burger of the day it is when the game starts can become a day's result; an older day's
    // (from a link or the command line) is played for practice.
    bool mayBeResult_ = false;
    bool startRequested_ = false;
    std::int32_t score_ = 0;
    std::optional<Finished> finished_;
};
