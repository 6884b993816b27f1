// Replay codes: what they hold comes back, they stay short, and damaged, foreign or hostile text is
// refused with its message, never a crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ReplayCode.h"
#include "game/flow/DailyDate.h"

namespace {

// Builds replays, sends them through ReplayCode::Encode and Decode, and checks that they come back
// equal or are refused with an exact message. Sample gives a valid starting replay, which tests
// then bend in one respect. With the default gap its taps fall at ticks 60, 170, 280 and so on,
// and its score equals the tap count. For forgeries, Bytes opens an encoded replay, the test
// alters single bytes, and Code packs them again, with a new checksum if the fault under test lies
// behind the checksum check.
Replay Sample(std::size_t taps, std::uint32_t gap = 110) {
    Replay r;
    r.randomState = {7, 4097098180u, 2430490197u, 1547603082u};
    r.clockTicks = 23456;
    r.startTicks = 30;
    r.score = static_cast<std::uint32_t>(taps);
    for (std::size_t i = 0; i < taps; ++i) r.taps.push_back(static_cast<std::uint32_t>(60 + i * gap));
    return r;
}

// The bytes of a code, for the test to forge codes the encoder would never write.
std::vector<std::uint8_t> Bytes(const std::string& code) {
    // Each character adds six bits, and a byte leaves as soon as eight are waiting. "AQ" is 0 then
    // 16: twelve bits, giving the byte 0x01 and four spare bits that are dropped. The text must
    // hold only characters of the alphabet, as a failed find is not checked.
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (char c : code) {
        bits = (bits << 6) | static_cast<std::uint32_t>(alphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return out;
}

std::string Code(std::vector<std::uint8_t> bytes, bool fixChecksum) {
    // The last four bytes are the checksum, so the input needs at least four. They are replaced by
    // the CRC-32 of what precedes them, lowest byte first. Without this the decoder would report
    // every forgery as damaged and never reach the check under test.
    if (fixChecksum) {
        bytes.resize(bytes.size() - 4);
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : bytes) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            code.push_back(alphabet[(bits >> count) & 63]);
        }
    }
    // Bits left over are shifted up and filled with zeros to make a last character: the single
    // byte 0x01 gives "A", then its two remaining bits become 16, "Q".
    if (count > 0) code.push_back(alphabet[(bits << (6 - count)) & 63]);
    return code;
}

TEST(ReplayCodeTest, WhatACodeHoldsComesBack) {
    // Any day the daily burger has, before 1970 as after.
    std::vector<Replay> dailies;
    for (std::int32_t day : {20823, 0, -1, DailyDate::EarliestDay, DailyDate::LatestDay}) {
        Replay daily = Sample(12);
        daily.mode = Replay::Mode::Daily;
        daily.day = day;
        dailies.push_back(daily);
    }
    // Gaps of 20000 pass 16383, the most that two bytes of seven bits each can hold, so this also
    // covers a longer gap.
    Replay tutorial = Sample(3, 20000);
    tutorial.tutorial = true;
    tutorial.tapToStart = false;
    // The smallest taps allowed: the first may fall on tick 0, but each later one must be at least
    // one tick after the one before.
    Replay atOnce = Sample(2);
    atOnce.taps = {0, 1};
    Replay far = Sample(4, ReplayCode::MaxTapGap);
    far.clockTicks = ReplayCode::MaxClockTicks;
    far.score = ReplayCode::MaxScore;
    std::vector<Replay> cases = {Sample(0), Sample(50), tutorial, atOnce, far, Sample(ReplayCode::MaxTaps)};
    cases.insert(cases.end(), dailies.begin(), dailies.end());
    for (const Replay& r : cases) {
        const std::string code = ReplayCode::Encode(r);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        const ReplayCode::Decoded d = ReplayCode::Decode(code);
        ASSERT_TRUE(d.replay) << d.error;
        EXPECT_EQ(*d.replay, r);
    }
}

TEST(ReplayCodeTest, AFiftyPieceGameIsWellUnderTwoHundredCharacters) {
    // Gaps of about two seconds between taps, as the bot's games have: a byte each.
    EXPECT_LT(ReplayCode::Encode(Sample(50, 110)).size(), 120u);
    // Even with minutes between taps (two bytes each).
    EXPECT_LT(ReplayCode::Encode(Sample(50, 16000)).size(), 200u);
}

TEST(ReplayCodeTest, ACodeCutShortOrChangedInOneCharacterIsRefused) {
    const std::string code = ReplayCode::Encode(Sample(20));
    for (std::size_t n = 0; n < code.size(); ++n) {
        const ReplayCode::Decoded d = ReplayCode::Decode(code.substr(0, n));
        EXPECT_FALSE(d.replay) << n;
        EXPECT_FALSE(d.error.empty());
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        for (char c : std::string("Aa0-_zQ")) {
            if (c == code[i]) continue;
            std::string changed = code;
            changed[i] = c;
            EXPECT_FALSE(ReplayCode::Decode(changed).replay) << i << " " << c;
        }
    }
    // The 20-tap code is 48 bytes, exactly 64 characters. One more adds six bits, too few for a
    // byte, and must still be refused rather than ignored.
    EXPECT_EQ(ReplayCode::Decode(code + "A").error, "the replay code is damaged or incomplete");
}

TEST(ReplayCodeTest, ForeignAndHostileCodesGiveTheirMessage) {
    const std::vector<std::uint8_t> good = Bytes(ReplayCode::Encode(Sample(5)));
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[0] = ReplayCode::Version + 1;
    std::vector<std::uint8_t> unknownFlag = good;
    unknownFlag[1] = 0x80;
    std::vector<std::uint8_t> zeroState = good;
    for (std::size_t i = 2; i < 18; ++i) zeroState[i] = 0;
    std::vector<std::uint8_t> trailing = good;
    // Goes in before the four checksum bytes, so that the new checksum covers it and only the
    // surplus byte itself is left to refuse.
    trailing.insert(trailing.end() - 4, 0x01);
    // Keeps the 18 bytes of version, flags and random state, then writes the numbers by hand. FF
    // FF FF 7F carries seven bits a byte, a count of 268435455, with no taps behind it. The four
    // zeros appended below only hold the place of the checksum that Code writes.
    std::vector<std::uint8_t> manyTaps(good.begin(), good.begin() + 18);
    for (std::uint8_t b : {0x01, 0x01, 0x05, 0xFF, 0xFF, 0xFF, 0x7F})
        manyTaps.push_back(b);  // a billion taps
    manyTaps.insert(manyTaps.end(), 4, 0);
    std::vector<std::uint8_t> unrising = good;
    // The byte just before the checksum. The gap of 110 fits in one byte, so clearing it puts the
    // last tap on the same tick as the one before.
    unrising[good.size() - 5] = 0;  // the last gap: 0
    Replay lastDay = Sample(5);
    lastDay.mode = Replay::Mode::Daily;
    lastDay.day = DailyDate::LatestDay;
    std::vector<std::uint8_t> pastLastDay = Bytes(ReplayCode::Encode(lastDay));
    // The top bit of a byte says that another follows. The low seven must have room for one more,
    // or the increment would spill into that bit and change the number's length.
    ASSERT_LT(pastLastDay[2] & 0x7F, 0x7F);
    ++pastLastDay[2];  // the day's lowest seven bits: the day after the last
    std::vector<std::uint8_t> longForm = good;
    longForm.insert(longForm.begin() + 18, {0x80, 0x00});  // a clock of 0 written in three bytes
    longForm.erase(longForm.begin() + 21);

    struct Case {
        std::string code;
        std::string error;
    };
    const std::string unknown = "the replay code holds something this game does not know";
    // The same altered version gives two messages: with the old checksum the code counts as
    // damaged, and only with a matching one is the version reported. "AAAAAAAA" is six zero bytes,
    // whose checksum does not match either.
    const Case cases[] = {
        {"", "the replay code is empty"},
        {std::string(ReplayCode::MaxLength + 1, 'A'), "the replay code is too long to be one"},
        {"AQ!d", "the replay code holds characters no code has"},
        {"AQ d", "the replay code holds characters no code has"},
        {"AQID%2F", "the replay code holds characters no code has"},
        {Code(otherVersion, true),
         "the replay code was made by another version of the game (replay version 2; "
         "this one plays version 1)"},
        {Code(otherVersion, false), "the replay code is damaged or incomplete"},
        {Code(unknownFlag, true), unknown},
        {Code(zeroState, true), unknown},
        {Code(trailing, true), unknown},
        {Code(manyTaps, true), unknown},
        {Code(unrising, true), "the replay code's taps are out of order"},
        {Code(longForm, true), unknown},
        {Code(pastLastDay, true), unknown},
        {"AAAAAAAA", "the replay code is damaged or incomplete"},
    };
    for (const Case& c : cases) {
        const ReplayCode::Decoded d = ReplayCode::Decode(c.code);
        EXPECT_FALSE(d.replay) << c.code;
        EXPECT_EQ(d.error, c.error) << c.code;
    }
}

TEST(ReplayCodeTest, AReplayNoCodeMayHoldIsRefusedWhenEncoding) {
    Replay unrising = Sample(3);
    unrising.taps = {10, 10};
    Replay zero = Sample(1);
    zero.randomState = {};
    Replay tooMany = Sample(ReplayCode::MaxTaps + 1);
    // The first tap's gap is counted from tick 0, so a single tap can already be too far.
    Replay farGap = Sample(1);
    farGap.taps = {ReplayCode::MaxTapGap + 1};
    Replay noDay = Sample(1);
    noDay.mode = Replay::Mode::Daily;
    noDay.day = DailyDate::LatestDay + 1;
    for (const Replay& r : {unrising, zero, tooMany, farGap, noDay})
        EXPECT_THROW(ReplayCode::Encode(r), std::invalid_argument);
}

TEST(ReplayCodeTest, ThePlainFormOfTapsReadsRisingTicks) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> taps;
        std::string error;
    };
    // A refused text gives no taps at all, even if its first numbers were good, and the message
    // quotes the piece at fault: '' for the nothing after a trailing comma. 99999999999 does not
    // fit in 32 bits and is refused, not wrapped round.
    const Case cases[] = {
        {"40,95,160", {40, 95, 160}, ""},
        {"0", {0}, ""},
        {"", {}, "option --taps needs ticks, like 40,95,160"},
        {"40,,95", {}, "option --taps needs whole numbers of ticks separated by commas, not ''"},
        {"40,95,", {}, "option --taps needs whole numbers of ticks separated by commas, not ''"},
        {"-3", {}, "option --taps needs whole numbers of ticks separated by commas, not '-3'"},
        {"4x", {}, "option --taps needs whole numbers of ticks separated by commas, not '4x'"},
        {"95,40", {}, "option --taps needs ticks in rising order, at most 2^20 apart"},
        {"40,40", {}, "option --taps needs ticks in rising order, at most 2^20 apart"},
        {"99999999999",
         {},
         "option --taps needs whole numbers of ticks separated by commas, not '99999999999'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an accepted text must leave it empty.
        std::string error;
        EXPECT_EQ(ReplayCode::ParseTaps(c.text, error), c.taps) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
