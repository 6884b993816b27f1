#pragma once

#include <filesystem>

#include "platform/sdl/FrameImage.h"

namespace Engine {

/// Writes frames as PNG files: RGB when every pixel is opaque, rows streamed through deflate.
class PngWriter {
public:
    /// Writes `image` to `file`, replacing it. False when the image is empty or the file cannot be
    /// written; nothing is logged here.
    static bool Write(const std::filesystem::path& file, const FrameImage& image);
};

}  // namespace Engine
