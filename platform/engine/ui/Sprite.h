#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// An image asset: a named picture of `Width` x `Height` pixels, RGBA with 8 bits each, rows from the
/// top. Shared and never changed once made, so UI elements hold it by `std::shared_ptr<const Sprite>`.
class Sprite {
public:
    explicit Sprite(std::string name, int width = 0, int height = 0, std::vector<std::uint8_t> pixels = {})
        : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

    const std::string& Name() const { return name_; }
    /// (unit: px)
    int Width() const { return width_; }
    /// (unit: px)
    int Height() const { return height_; }
    /// Width x Height x 4 bytes, or empty for a picture without pixel data.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Engine
