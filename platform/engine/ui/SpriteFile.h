#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/ui/Sprite.h"

namespace Engine {

/// Pictures from PNG files, for an Image (`Image::SetSprite`) or a mesh (`MeshRenderer::SetTexture`).
/// A file that is missing or does not decode gives null and an error in the log naming the file and the
/// reason: the game goes on and draws the plain colour in its place.
class SpriteFile {
public:
    /// Pictures larger than this on either side are refused (unit: px): a texture a GPU may not take.
    static constexpr int MaxSide = 4096;

    /// The picture in `file`; a relative path is taken inside the resources folder
    /// (`Resources::Directory`, so the engine must be running), an absolute one as it is. Named after the
    /// path as given.
    static std::shared_ptr<const Sprite> Load(const std::filesystem::path& file);
    /// The picture a PNG file's bytes hold, named `name`; null with `error` set when they are not one.
    static std::shared_ptr<const Sprite> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string& error);
};

}  // namespace Engine
