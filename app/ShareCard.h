#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/scene/FinishedBurger.h"
#include "platform/engine/Color.h"
#include "platform/sdl/Picture.h"

/// The share card of a finished game: a picture for a chat preview (portrait, 1080 x 1350) drawn by the
/// game from its own burger, in the game's colours: the name, the mode and the day, the stack as it stood
/// when the game ended, each piece in its kind's colour and size, and the score. It needs no window:
/// the same card comes out headless, in a window and in a page.
class ShareCard {
public:
    ShareCard() = delete;

    /// The card's size (unit: px).
    static constexpr int Width = 1080;
    static constexpr int Height = 1350;

    /// A rectangle on the card (unit: px from the top left corner, y down).
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    /// Where the card puts things.
    struct Layout {
        /// One a piece of the snapshot, in its order.
        std::vector<Rect> pieces;
        /// The dark panel the score sits on.
        Rect scorePanel;
        /// The score's digits: their font size and baseline, centred across the card (unit: px).
        float scoreFontSize = 0;
        float scoreBaseline = 0;
        /// Card pixels per world unit of the stack.
        float scale = 0;
    };

    /// The colours the card shares with the game's scene.
    static constexpr Engine::Color TitleInk = Engine::Color::FromBytes(150, 36, 24);
    static constexpr Engine::Color PanelInk{0.08f, 0.1f, 0.18f, 0.75f};
    static constexpr Engine::Color Gold = Engine::Color::FromBytes(255, 214, 120);
    static constexpr Engine::Color Wood = Engine::Color::FromBytes(176, 112, 66);
    /// The score panel's own colour: the panels' ink, nearly opaque over the table.
    static constexpr Engine::Color ScorePanelInk{PanelInk.r, PanelInk.g, PanelInk.b, 0.92f};

    static Layout Arrange(const FinishedBurger::Snapshot& burger);
    /// Draws the card; throws std::runtime_error when the system has no font for its text.
    static Engine::Picture Draw(const FinishedBurger::Snapshot& burger, std::string_view gameName);
    /// The mode and the day as the card writes them ("Daily burger 2027-01-05", "Free game 2027-01-05").
    static std::string ModeLine(const FinishedBurger::Snapshot& burger);
    /// The card's file name: the game's, the mode's when daily, and the day
    /// ("tall-order-daily-2027-01-05.png").
    static std::string FileName(const FinishedBurger::Snapshot& burger, std::string_view programName);
};
