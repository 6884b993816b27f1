/*
 * Fills the daily lines from a finished game and keeps one share text ready for the share control.
 * The result and the replay link can arrive in either order; each arrival recomposes the text,
 * which stays empty until a result is held. Preparing a game drops result, link and text and hides
 * the lines.
 */
#include "game/scene/DailyPanel.h"

#include "game/scene/DailyShareText.h"
#include "platform/engine/Clipboard.h"
#include "platform/host/Host.h"

void DailyPanel::Awake() {
    ShowLines(false);
}

void DailyPanel::OnGamePrepared() {
    finished_.reset();
    kinds_.clear();
    link_.clear();
    shareText_.clear();
    ShowLines(false);
}

void DailyPanel::SetReplayLink(std::string link) {
    link_ = std::move(link);
    ComposeShareText();
}

void DailyPanel::ComposeShareText() {
    if (!finished_) return;
    const DailyProgress::Standing& standing = finished_->outcome.standing;
    DailyShareText::Details details;
    details.gameName = settings_.gameName;
    details.date = finished_->date;
    details.score = finished_->score;
    // The day's result is quoted only when there is one: a practice score of 7 with a stored
    // result of 12 reads "Score 7 (practice; the day's result 12)".
    details.practice = finished_->outcome.practice && standing.result.has_value();
    details.result = standing.result.value_or(0);
    details.streak = standing.streak;
    details.kinds = kinds_;
    details.link = link_;
    shareText_ = DailyShareText::Compose(details);
}

void DailyPanel::OnDailyGameFinished(const DailyBurger::Finished& finished) {
    const DailyProgress::Standing& standing = finished.outcome.standing;
    const FinishedBurger* burger = settings_.burger.Get();
    finished_ = finished;
    kinds_ = burger ? burger->Kinds(finished.score) : std::vector<IngredientType>{};
    // Needs `finished_` and `kinds_` set above; a link received earlier is picked up here.
    ComposeShareText();

    if (Engine::Text* day = settings_.dayText.Get()) {
        day->SetText("Daily burger " + finished.date.ToString() +
                     (finished.outcome.practice ? ", practice" : ""));
    }
    if (Engine::Text* text = settings_.standingText.Get()) {
        std::string line = standing.result ? "Day's result " + std::to_string(*standing.result) : "No result";
        text->SetText(line + ", streak " + std::to_string(standing.streak));
    }
    if (Engine::Text* best = settings_.bestText.Get()) best->SetText(std::to_string(standing.best));
    // Undoes the "Copied!" that sharing an earlier game may have left.
    if (Engine::Text* label = settings_.shareLabel.Get()) label->SetText(ShareLabel);
    ShowLines(true);
}

void DailyPanel::OnShare() {
    if (shareText_.empty()) return;
    Engine::Host::ShareOutcome outcome = Engine::Host::ShareText(shareText_);
    // Text the host does not take goes to the clipboard, and the outcome becomes `Copied` so that
    // the label below changes.
    if (outcome == Engine::Host::ShareOutcome::NotTaken) {
        Engine::Clipboard::SetText(shareText_);
        outcome = Engine::Host::ShareOutcome::Copied;
    }
    if (Engine::Text* label = settings_.shareLabel.Get()) {
        if (outcome == Engine::Host::ShareOutcome::Copied) label->SetText(CopiedLabel);
    }
}

void DailyPanel::ShowLines(bool show) {
    if (Engine::GameObject* lines = settings_.lines.Get()) lines->SetActive(show);
}
