#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Replay.h"

/// A replay as a short text that fits in a link (`...#replay=CODE`): bytes in the URL-safe base64
/// alphabet, without padding. The bytes: the replay version, the mode (and a daily's day), the random
/// state (16 bytes), the clock, the start delay, the score, the taps as variable-length gaps (one byte
/// for a gap under 128 ticks, two under 16384), and a CRC-32 of all of it. A 50-piece game is about
/// 120 characters.
///
/// A code is outside input: its length is bounded before anything is read, every field is checked, and
/// the checksum refuses a code cut short or with one character changed.
class ReplayCode {
public:
    /// Bumped whenever a code of this build would play differently in another (game rules, tuning).
    static constexpr int Version = 1;
    /// The longest code read (unit: characters).
    static constexpr std::size_t MaxLength = 4096;
    /// The most taps a replay holds.
    static constexpr std::size_t MaxTaps = 2000;
    /// Bounds of the numbers a code may hold.
    static constexpr std::uint32_t MaxTapGap = 1u << 20;
    static constexpr std::uint32_t MaxStartTicks = 60 * 60;
    static constexpr std::uint32_t MaxScore = 100000;
    static constexpr std::int64_t MaxClockTicks = std::int64_t{1} << 40;

    /// The code of `replay`; throws std::invalid_argument for a replay no code may hold (out of bounds,
    /// taps not rising, a zero random state).
    static std::string Encode(const Replay& replay);

    struct Decoded {
        std::optional<Replay> replay;
        /// Why the code was refused (one line for the player), when it was.
        std::string error;
    };
    /// Reads a code; never throws, whatever the text.
    static Decoded Decode(std::string_view code);

    /// Reads the plain form of a replay's taps, "T1,T2,...": rising whole numbers of game ticks. Empty
    /// `error` on success.
    static std::vector<std::uint32_t> ParseTaps(std::string_view text, std::string& error);
};
