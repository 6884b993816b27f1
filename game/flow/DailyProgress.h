#pragma once

#include <cstdint>
#include <optional>

#include "game/flow/DailyDate.h"

/// The player's daily burgers as kept in preference storage: the day's result (the first finished game
/// of that day's burger), the best of all days' results and the streak of days played in a row. The
/// free game's best score stays apart, under its own key. Every read goes to storage; a result is
/// written and saved to disk at once, so a crash or a kill right after the game keeps it. Main thread.
class DailyProgress {
public:
    DailyProgress() = delete;

    /// The date of the latest day's result ("YYYY-MM-DD").
    static constexpr const char* DailyResultDateSaveDataKey = "DailyResultDateSaveDataKey";
    /// The latest day's result.
    static constexpr const char* DailyResultSaveDataKey = "DailyResultSaveDataKey";
    /// The best of every day's result.
    static constexpr const char* DailyHighScoreSaveDataKey = "DailyHighScoreSaveDataKey";
    /// Days in a row, up to the latest result's, that have a result.
    static constexpr const char* DailyStreakSaveDataKey = "DailyStreakSaveDataKey";

    /// Where the player stands on a day.
    struct Standing {
        /// The day's result; empty while the day has none.
        std::optional<std::int32_t> result;
        /// The best of every day's result (0 before the first).
        std::int32_t best = 0;
        /// Days in a row with a result, ending on the day or on the day before it (0 when the run broke).
        std::int32_t streak = 0;
    };

    /// How the player stands on `day`.
    static Standing Read(DailyDate day);

    /// What a finished game of `day`'s burger did.
    struct Outcome {
        /// True when the day already had its result (or the game cannot make one): nothing was stored.
        bool practice = false;
        Standing standing;
    };

    /// Records `score` as `day`'s result when the day has none yet and no later day has one; any other
    /// game of the day is practice and changes nothing.
    static Outcome Record(DailyDate day, std::int32_t score);

private:
    static std::optional<DailyDate> LatestResultDate();
};
