#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The largest window side that --width and --height take (unit: points); the GL driver may allow less.
inline constexpr int MaxWindowSide = 8192;

/// The command line of tall-order.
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

ParseResult ParseOptions(const std::vector<std::string>& args);

/// The usage text, ending with a newline.
std::string Usage();
