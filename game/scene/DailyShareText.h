#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/flow/DailyDate.h"
#include "game/stack/IngredientType.h"

/// The short text a player pastes into a chat after a daily burger: the game's name and the day, the
/// score (with the day's result when the game was practice) and the streak, the burger as a small
/// picture of emoji, one a piece from the plate up, and the link to watch the game when there is one.
class DailyShareText {
public:
    DailyShareText() = delete;

    struct Details {
        std::string_view gameName;
        DailyDate date;
        std::int32_t score = 0;
        /// The game was practice: the day already had its result.
        bool practice = false;
        /// The day's result, shown beside a practice score.
        std::int32_t result = 0;
        std::int32_t streak = 0;
        /// The burger's pieces from the plate up.
        std::span<const IngredientType> kinds;
        /// Where the game can be watched; left out when empty.
        std::string_view link;
    };

    /// Pieces a line of the picture: a tall burger wraps instead of running off a phone's screen.
    static constexpr std::size_t PiecesPerLine = 10;

    /// The emoji of a kind (a square for a value outside the enumeration).
    static std::string_view Emoji(IngredientType type);

    static std::string Compose(const Details& details);
};
