#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/DailyBurger.h"
#include "game/scene/FinishedBurger.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

/// The daily burger's part of the end-of-game panel: the day, whether the game was the day's result or
/// practice, the result, the streak and the best, and "Share", which puts the share text on the
/// clipboard. Shown only after a daily game; its operations are wired in the scene to the spawner, the
/// controller and the daily burger, and it changes nothing in play.
class DailyPanel final : public Engine::Behaviour {
public:
    struct Settings {
        /// Shown at the end of a daily game, with the end-of-game panel it lies on; hidden otherwise.
        Engine::Ref<Engine::GameObject> lines;
        /// The day, and "practice" when the game was.
        Engine::Ref<Engine::Text> dayText;
        /// The day's result, the streak and the best.
        Engine::Ref<Engine::Text> standingText;
        /// The share control's label, which says when the text has been copied.
        Engine::Ref<Engine::Text> shareLabel;
        /// The end-of-game panel's best score, which after a daily game shows the daily best.
        Engine::Ref<Engine::Text> bestText;
        /// The pieces of the burger, for the share text's picture.
        Engine::Ref<FinishedBurger> burger;
        /// The name the share text starts with.
        std::string gameName;
    };
    explicit DailyPanel(Settings settings) : settings_(std::move(settings)) {}
    DailyPanel(const DailyPanel&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// The share control's label before and after use.
    static constexpr const char* ShareLabel = "Share";
    static constexpr const char* CopiedLabel = "Copied!";

    /// A game is being prepared: hide the lines.
    void OnGamePrepared();
    /// A daily game ended: fill in and show the lines, and compose the share text.
    void OnDailyGameFinished(const DailyBurger::Finished& finished);
    /// The link that plays the game just ended, for its share text (empty: none). It may come before or
    /// after the game's end; a new game forgets it.
    void SetReplayLink(std::string link);
    /// The share control: the text goes to the clipboard.
    void OnShare();

    /// The last daily game's share text (empty before one ends).
    const std::string& ShareText() const { return shareText_; }

protected:
    void Awake() override;

private:
    void ShowLines(bool show);
    void ComposeShareText();

    Settings settings_;
    std::optional<DailyBurger::Finished> finished_;
    std::vector<IngredientType> kinds_;
    std::string link_;
    std::string shareText_;
};
