/*
 * Stores one date with its result and streak, plus a best over all days, and works out a day's
 * standing from them. `Record` moves that date only forward.
 */
#include "game/flow/DailyProgress.h"

#include <string>

#include "platform/engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

std::optional<DailyDate> DailyProgress::LatestResultDate() {
    // A date that does not read (an edited file) counts as no result at all.
    return DailyDate::Parse(PlayerPrefs::GetString(DailyResultDateSaveDataKey));
}

DailyProgress::Standing DailyProgress::Read(DailyDate day) {
    Standing standing;
    standing.best = PlayerPrefs::GetInt(DailyHighScoreSaveDataKey, 0);
    const std::optional<DailyDate> latest = LatestResultDate();
    if (!latest) return standing;
    if (*latest == day) standing.result = PlayerPrefs::GetInt(DailyResultSaveDataKey, 0);
    // With the 10th stored and a streak of 4, the 10th and the 11th both read 4, while the 12th
    // reads 0.
    if (*latest == day || *latest == day.Previous())
        standing.streak = PlayerPrefs::GetInt(DailyStreakSaveDataKey);
    return standing;
}

DailyProgress::Outcome DailyProgress::Record(DailyDate day, std::int32_t score) {
    const std::optional<DailyDate> latest = LatestResultDate();
    // An earlier day is practice as well: storing it would replace the later day's result.
    if (latest && *latest >= day) return Outcome{true, Read(day)};
    // Worked out before the date is overwritten: a streak of 4 up to yesterday becomes 5, and a
    // gap starts again at 1.
    const std::int32_t streak =
        latest && *latest == day.Previous() ? PlayerPrefs::GetInt(DailyStreakSaveDataKey) + 1 : 1;
    PlayerPrefs::SetString(DailyResultDateSaveDataKey, day.ToString());
    PlayerPrefs::SetInt(DailyResultSaveDataKey, score);
    PlayerPrefs::SetInt(DailyStreakSaveDataKey, streak);
    if (score > PlayerPrefs::GetInt(DailyHighScoreSaveDataKey, 0))
        PlayerPrefs::SetInt(DailyHighScoreSaveDataKey, score);
    PlayerPrefs::Save();
    return Outcome{false, Read(day)};
}
