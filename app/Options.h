#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The command line of tall-order.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDirectory;
    bool editor = false;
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
