#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/OptionRow.h"
#include "platform/host/QueryOption.h"

/// The largest window side that --width and --height take (unit: points); the GL driver may allow less.
inline constexpr int MaxWindowSide = 8192;

/// The command line of tall-order (a page's query string in the browser). Each field is filled by its row
/// of `OptionRows()`.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDirectory;
    bool editor = false;
    /// How the stand-in ad network serves: "fill", "nofill", "slow" or "flaky".
    std::string ads = "fill";
    /// A bot plays: it taps to drop and uses the restart control.
    bool autoplay = false;
    /// Quit after this many finished games.
    std::optional<long> games;
    /// Play back the game of this replay code.
    std::string replay;
    /// Tap at these game ticks after the first piece ("T1,T2,..."), read into `tapTicks`.
    std::string taps;
    std::vector<std::uint32_t> tapTicks;
    /// Write each finished game's replay code to this file, one a line.
    std::filesystem::path recordFile;
    /// Write one JSON line per gameplay event to this file.
    std::filesystem::path traceFile;
    /// Window size in screen points.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool mute = false;
    /// No camera shake and no drifting sky.
    bool reduceMotion = false;
    /// Multisampled edges even on a software renderer, which then draws each frame about four times over.
    bool antialias = false;
    /// Write a PNG of frame `frames` here, then quit.
    std::filesystem::path screenshot;
    /// Play the daily burger of this day (UTC) instead of the free game.
    std::optional<DailyDate> daily;
    /// Write the share card of each finished game here (a PNG).
    std::filesystem::path cardFile;
    /// Show information lines on the console too, not only warnings and errors.
    bool verbose = false;
    bool help = false;
    bool version = false;
};

/// The outcome of parsing: options, or a one-line error naming the option.
struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

/// The options table: every option of the program, one row each, in the usage text's order.
std::span<const OptionRow> OptionRows();

ParseResult ParseOptions(const std::vector<std::string>& args);

/// The usage text, ending with a newline: a line for each row of the table.
std::string Usage();

/// The table as a page's host reads a query string with it: every option, with whether and how a page
/// may set it.
std::vector<Engine::Host::QueryOption> QueryOptions();
