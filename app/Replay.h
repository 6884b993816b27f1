#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// One finished game as a replay carries it: what the game's start was and when the player tapped, and
/// nothing else (no name, no device, no time of day). `ReplayCode` packs it into a link-safe text.
///
/// A game is repeated from its first piece on: from then on everything moves on the game clock, so the
/// taps, stamped with game ticks counted from there, make the same game in any run. What came before
/// (the wait for a tap to start, an interstitial, the real-time start delays) is replayed by the game
/// itself; the carried state puts the new run where the recorded one was.
struct Replay {
    /// Which game was played: a free one, or the daily burger of `day`.
    enum class Mode : std::uint8_t { Free = 0, Daily = 1 };

    Mode mode = Mode::Free;
    /// For a daily game: its day, in days since 1970-01-01 (UTC); 0 for a free game.
    std::int32_t day = 0;
    /// The shared random generator's state as the first piece came (`Engine::Random::GetState`).
    std::array<std::uint32_t, 4> randomState{};
    /// The game clock then, in ticks (`Engine::Time::GameTickCount`).
    std::int64_t clockTicks = 0;
    /// Ticks from the start of play to the first piece (real-time start delays).
    std::uint32_t startTicks = 0;
    /// The first-run tutorial held the first piece.
    bool tutorial = false;
    /// The game waited for a tap to start (the launch's first game); else it started by itself.
    bool tapToStart = true;
    /// Game ticks after the first piece at which a tap went down, rising.
    std::vector<std::uint32_t> taps;
    /// The score the game ended on.
    std::uint32_t score = 0;

    bool operator==(const Replay&) const = default;
};
