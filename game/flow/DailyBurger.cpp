/*
 * Runs the daily game on top of the gameplay phases. The process-wide choice is copied into
 * `gameDate_` at each start, and that copy decides at the end whether there is a daily result to
 * report, so a later `Choose` leaves the running game's date alone.
 */
#include "game/flow/DailyBurger.h"

#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Random.h"

namespace {

std::optional<DailyDate>& ChosenDate() {
    static std::optional<DailyDate> date;
    return date;
}

}  // namespace

static const Engine::ProcessStateReset resetForTests{&DailyBurger::ResetForTests};

void DailyBurger::Choose(std::optional<DailyDate> date) {
    ChosenDate() = date;
}

std::optional<DailyDate> DailyBurger::Chosen() {
    return ChosenDate();
}

void DailyBurger::ResetForTests() {
    ChosenDate().reset();
}

void DailyBurger::StartDaily() {
    // The controller is tested first because `IsInPreStart` throws without one. `startRequested_`
    // drops repeated presses until the next pre-start.
    if (!GetGameplayController() || !IsInPreStart() || startRequested_) return;
    startRequested_ = true;
    // Set before the raise: the controller handles the request inside it, and `OnStartGameplay`
    // reads the choice.
    Choose(Chosen().value_or(DailyDate::Today()));
    HandledPreStartGameplayAction.Invoke();
}

void DailyBurger::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    startRequested_ = false;
    score_ = 0;
}

void DailyBurger::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    gameDate_ = Chosen();
    if (!gameDate_) return;
    // Before the first piece is drawn: the start delay holds the first spawn back.
    Engine::Random::InitState(gameDate_->Seed());
    // Decided at the start, so a game that runs past midnight UTC can still count for its day.
    mayBeResult_ = *gameDate_ == DailyDate::Today();
}

void DailyBurger::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    if (!gameDate_) return;
    Finished finished;
    finished.date = *gameDate_;
    finished.score = score_;
    finished.outcome = mayBeResult_ ? DailyProgress::Record(*gameDate_, score_)
                                    : DailyProgress::Outcome{true, DailyProgress::Read(*gameDate_)};
    finished_ = finished;
    dailyGameFinishedEvent.Invoke(*finished_);
}
