/*
 * Converts between a date-time and six colon-separated decimals. `Write` adds no zero padding, and
 * `Read` splits the text, parses each piece with `ParseLegacyPiece` and lets the date-time
 * constructor judge the combined values. A wrong number of pieces yields the default, while a
 * malformed piece throws, so callers of `Read` must expect both outcomes.
 */
#include "framework/core/LegacyDateText.h"

#include <cctype>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// A decimal integer with optional surrounding white space and one leading sign.
int ParseLegacyPiece(std::string_view piece) {
    // The cast matters because `std::isspace` is undefined for negative values, which a plain
    // `char` can hold.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    // Catches blank pieces and a lone sign, so "2024::5:7:8:9" throws here although it has six
    // pieces.
    if (piece.empty()) throw std::invalid_argument("Legacy date text holds a piece that is not an integer.");
    long long value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("Legacy date text holds a piece that is not an integer.");
        value = value * 10 + (c - '0');
        // Checking after each digit keeps `value` far from overflowing, however long the piece is.
        // The extra 1 admits 2147483648, the magnitude of the lowest `int`, because the sign is
        // applied later.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            throw std::out_of_range("Legacy date text holds a number too large for a date.");
        }
    }
    if (negative) value = -value;
    // Only a positive 2147483648 can still be too large here; "-2147483648" passes.
    if (value > std::numeric_limits<int>::max()) {
        throw std::out_of_range("Legacy date text holds a number too large for a date.");
    }
    return static_cast<int>(value);
}

}  // namespace

std::string LegacyDateText::Write(const Clock::DateTime& dateTime) {
    return std::to_string(dateTime.Year()) + ":" + std::to_string(dateTime.Month()) + ":" +
           std::to_string(dateTime.Day()) + ":" + std::to_string(dateTime.Hour()) + ":" +
           std::to_string(dateTime.Minute()) + ":" + std::to_string(dateTime.Second());
}

Clock::DateTime LegacyDateText::Read(std::string_view dataTime, const Clock::DateTime& defaultTime) {
    if (dataTime.empty()) return defaultTime;
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t colon = dataTime.find(':', begin);
        pieces.push_back(
            dataTime.substr(begin, colon == std::string_view::npos ? std::string_view::npos : colon - begin));
        if (colon == std::string_view::npos) break;
        begin = colon + 1;
        // Stops at a seventh piece followed by another colon, so long text is not split to its
        // end.
        if (pieces.size() > 6) return defaultTime;
    }
    if (pieces.size() != 6) return defaultTime;
    int values[6];
    for (int i = 0; i < 6; ++i) values[i] = ParseLegacyPiece(pieces[i]);
    return Clock::DateTime(values[0], values[1], values[2], values[3], values[4], values[5]);
}
