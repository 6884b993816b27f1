/*
 * Turns a finished game's `Replay` into link text and back, and reads the plain tap list of the
 * command line. `Encode` checks the numbers, lays the fields out as bytes, appends a checksum and
 * spells the result in base64. `Decode` undoes those steps in reverse, then takes the fields out
 * through `Reader`, so both must name the fields in the same order and widths. Encoding refuses by
 * throwing, while decoding and tap parsing hand back an error text.
 */
#include "app/ReplayCode.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "game/flow/DailyDate.h"

namespace {

// A character's index here is the 6-bit value it stands for; `Sextet` is the inverse and must
// change with it.
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::uint8_t DailyFlag = 1;
constexpr std::uint8_t TutorialFlag = 2;
constexpr std::uint8_t AutoStartFlag = 4;
// `Decode` refuses a flag bit outside this mask, so a new flag has to be added here as well.
constexpr std::uint8_t KnownFlags = DailyFlag | TutorialFlag | AutoStartFlag;

// Bitwise CRC-32 in its reflected form: the subtraction makes a mask of all ones when the low bit
// is set, so the polynomial is applied without a branch. `count` lets `Decode` check a buffer that
// still has the stored checksum at its end.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
// 02. Zero still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Low byte first by shifting, so the text does not depend on the machine's byte order.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/// Reads the bytes of a code's payload (the checksum already checked) in order; any read past the end or
/// above a bound marks it bad, and the caller refuses the code.
class Reader {
public:
    // Keeps a reference, not a copy: the vector must outlive the reader. `end` stops short of the
    // checksum.
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}

    bool Bad() const { return bad_; }
    // Also true after a failure, which jumps to the end, so it means a complete read only together
    // with `Bad()`.
    bool AtEnd() const { return at_ == end_; }

    std::uint8_t Byte() {
        if (at_ >= end_) return Fail();
        return bytes_[at_++];
    }
    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }
    /// A variable-length number no larger than `max`, in its shortest form.
    std::uint64_t Varint(std::uint64_t max) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            if (bad_) return 0;
            // Without this, 85 00 would read as 5, just as 05 does.
            if (b == 0 && shift > 0) return Fail();  // not the shortest form
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (v > max) return Fail();
            if ((b & 0x80) == 0) return v;
        }
        return Fail();
    }

private:
    // Failure sticks: with the position at the end, every later read fails too and gives 0.
    // `Decode` can therefore read several fields in a row and test `Bad()` once.
    std::uint8_t Fail() {
        bad_ = true;
        at_ = end_;
        return 0;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
    bool bad_ = false;
};

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

const char* const Damaged = "the replay code is damaged or incomplete";

}  // namespace

std::string ReplayCode::Encode(const Replay& r) {
    if (r.taps.size() > MaxTaps) throw std::invalid_argument("a replay holds at most 2000 taps");
    if (r.score > MaxScore || r.startTicks > MaxStartTicks || r.clockTicks < 0 ||
        r.clockTicks > MaxClockTicks ||
        (r.mode == Replay::Mode::Daily && (r.day < DailyDate::EarliestDay || r.day > DailyDate::LatestDay)))
        throw std::invalid_argument("a replay's number is out of bounds");
    if ((r.randomState[0] | r.randomState[1] | r.randomState[2] | r.randomState[3]) == 0)
        throw std::invalid_argument("a replay's random state cannot be all zeros");
    std::vector<std::uint8_t> b;
    b.push_back(static_cast<std::uint8_t>(Version));
    // The third flag is the inverse of `tapToStart`, so a free game with neither tutorial nor
    // automatic start has a flag byte of 0.
    b.push_back(static_cast<std::uint8_t>((r.mode == Replay::Mode::Daily ? DailyFlag : 0) |
                                          (r.tutorial ? TutorialFlag : 0) |
                                          (r.tapToStart ? 0 : AutoStartFlag)));
    // The day counted from the earliest the daily burger has: a day before 1970 needs no sign.
    if (r.mode == Replay::Mode::Daily)
        PutVarint(b, static_cast<std::uint64_t>(r.day - DailyDate::EarliestDay));
    for (std::uint32_t w : r.randomState) PutWord(b, w);
    PutVarint(b, static_cast<std::uint64_t>(r.clockTicks));
    PutVarint(b, r.startTicks);
    PutVarint(b, r.score);
    PutVarint(b, r.taps.size());
    // Starting from 0 makes the first gap the first tap's own tick: taps 40, 95, 160 are stored as
    // 40, 55, 65.
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < r.taps.size(); ++i) {
        // The subtraction wraps if a tap is earlier than the one before; the check below refuses
        // that before the gap is written.
        const std::uint32_t gap = r.taps[i] - last;
        if ((i > 0 && r.taps[i] <= last) || gap > MaxTapGap)
            throw std::invalid_argument("a replay's taps must rise, by at most 2^20 ticks each");
        PutVarint(b, gap);
        last = r.taps[i];
    }
    // The checksum is computed before `PutWord` appends, so it covers everything but itself.
    PutWord(b, Crc32(b, b.size()));

    std::string code;
    code.reserve((b.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint32_t>(b[i]) << 16) |
                                (i + 1 < b.size() ? static_cast<std::uint32_t>(b[i + 1]) << 8 : 0u) |
                                (i + 2 < b.size() ? b[i + 2] : 0u);
        // One byte left over gives 2 characters, two give 3. The absent bytes count as zeros,
        // which leaves the spare bits zero as `Decode` demands.
        const std::size_t chars = std::min<std::size_t>(4, (b.size() - i) + 1);
        for (std::size_t k = 0; k < chars; ++k) code.push_back(Alphabet[(n >> (18 - 6 * k)) & 63]);
    }
    return code;
}

ReplayCode::Decoded ReplayCode::Decode(std::string_view code) {
    Decoded out;
    if (code.empty()) {
        out.error = "the replay code is empty";
        return out;
    }
    if (code.size() > MaxLength) {
        out.error = "the replay code is too long to be one";
        return out;
    }
    // Base64 without padding: a group of 4 characters is 3 bytes, a last group of 2 or 3 is 1 or 2.
    if (code.size() % 4 == 1) {
        out.error = Damaged;
        return out;
    }
    std::vector<std::uint8_t> b;
    b.reserve(code.size() * 3 / 4);
    for (std::size_t i = 0; i < code.size(); i += 4) {
        const std::size_t chars = std::min<std::size_t>(4, code.size() - i);
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < chars) {
                v = Sextet(code[i + k]);
                if (v < 0) {
                    out.error = "the replay code holds characters no code has";
                    return out;
                }
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // A lone last character was refused above, so this is 1 to 3. "QQ" gives the byte 41 hex
        // with its 16 low bits clear; "QR" sets one of them and is refused.
        const std::size_t bytes = chars - 1;
        // Bits past the last byte must be zero: only one text stands for a code.
        if (bytes < 3 && (n & ((1u << (8 * (3 - bytes))) - 1)) != 0) {
            out.error = Damaged;
            return out;
        }
        for (std::size_t k = 0; k < bytes; ++k) b.push_back(static_cast<std::uint8_t>(n >> (16 - 8 * k)));
    }
    // Version, flags and the four checksum bytes are the least there can be; this also keeps the
    // subtraction below from wrapping.
    if (b.size() < 6) {
        out.error = Damaged;
        return out;
    }
    const std::size_t payload = b.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<std::uint32_t>(b[payload + static_cast<std::size_t>(i)]) << (8 * i);
    // Checked before the version, so a damaged version byte is reported as damage and not as
    // another version.
    if (stored != Crc32(b, payload)) {
        out.error = Damaged;
        return out;
    }
    if (b[0] != Version) {
        out.error = "the replay code was made by another version of the game (replay version " +
                    std::to_string(b[0]) + "; this one plays version " + std::to_string(Version) + ")";
        return out;
    }

    Reader in(b, payload);
    Replay r;
    // Steps over the version byte, already compared above.
    in.Byte();
    const std::uint8_t flags = in.Byte();
    if ((flags & ~KnownFlags) != 0) {
        out.error = "the replay code holds something this game does not know";
        return out;
    }
    r.mode = (flags & DailyFlag) ? Replay::Mode::Daily : Replay::Mode::Free;
    r.tutorial = (flags & TutorialFlag) != 0;
    r.tapToStart = (flags & AutoStartFlag) == 0;
    if (r.mode == Replay::Mode::Daily) {
        r.day = static_cast<std::int32_t>(in.Varint(DailyDate::LatestDay - DailyDate::EarliestDay)) +
                DailyDate::EarliestDay;
    }
    for (std::uint32_t& w : r.randomState) w = in.Word();
    r.clockTicks = static_cast<std::int64_t>(in.Varint(MaxClockTicks));
    r.startTicks = static_cast<std::uint32_t>(in.Varint(MaxStartTicks));
    r.score = static_cast<std::uint32_t>(in.Varint(MaxScore));
    const std::size_t count = static_cast<std::size_t>(in.Varint(MaxTaps));
    if (!in.Bad()) r.taps.reserve(count);
    // At most 2000 gaps of 2^20 add up to 2,097,152,000, so the sum fits the 32-bit tick it is
    // cast to.
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < count && !in.Bad(); ++i) {
        const std::uint64_t gap = in.Varint(MaxTapGap);
        // Only the first tap may have a gap of 0: it can fall on the very tick of the first piece.
        if (i > 0 && gap == 0) {
            out.error = "the replay code's taps are out of order";
            return out;
        }
        at += gap;
        r.taps.push_back(static_cast<std::uint32_t>(at));
    }
    // Bytes left over are refused as well as missing ones.
    if (in.Bad() || !in.AtEnd() ||
        (r.randomState[0] | r.randomState[1] | r.randomState[2] | r.randomState[3]) == 0) {
        out.error = "the replay code holds something this game does not know";
        return out;
    }
    out.replay = std::move(r);
    return out;
}

std::vector<std::uint32_t> ReplayCode::ParseTaps(std::string_view text, std::string& error) {
    error.clear();
    std::vector<std::uint32_t> taps;
    // Empties the list, so a refused text never yields the ticks read before the error.
    const auto refuse = [&](const std::string& why) {
        error = "option --taps needs " + why;
        taps.clear();
        return taps;
    };
    if (text.empty()) return refuse("ticks, like 40,95,160");
    while (true) {
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view word = text.substr(0, comma);
        std::uint32_t v = 0;
        const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
        // `from_chars` stops at the first character that is no digit, so "40x" is caught by the
        // pointer test and a number too big for 32 bits by the error code.
        if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size())
            return refuse("whole numbers of ticks separated by commas, not '" + std::string(word) + "'");
        // The order matters: `v` is known to be larger before the subtraction, which then cannot
        // wrap.
        if (!taps.empty() && (v <= taps.back() || v - taps.back() > MaxTapGap))
            return refuse("ticks in rising order, at most 2^20 apart");
        if (taps.empty() && v > MaxTapGap) return refuse("a first tick of at most 2^20");
        if (taps.size() == MaxTaps) return refuse("at most 2000 ticks");
        taps.push_back(v);
        if (comma == text.size()) break;
        // After a trailing comma, as in "40,", the text left is empty and the next round refuses
        // the empty word.
        text.remove_prefix(comma + 1);
    }
    return taps;
}
