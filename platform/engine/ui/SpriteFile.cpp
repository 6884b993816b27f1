/*
 * Turns PNG bytes into a shared, immutable Sprite, with stb_image compiled privately into this
 * source. Load resolves the path, reads the whole file into memory and hands it to Decode, which
 * reports failure through a null result and a reason in `error`. Load logs that reason once, at
 * its end, for a file that did not open as well as for one that did not decode.
 */
#include "platform/engine/ui/SpriteFile.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

// PNG alone: the engine reads no other picture format, and each decoder left out is code no damaged
// file can reach.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Must be defined before the include; stb_image then refuses a larger side while reading the
// header, before it allocates pixels.
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>

namespace Engine {

std::shared_ptr<const Sprite> SpriteFile::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the file is too large";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image expand grey, palette or RGB pictures to RGBA, so the copy below
    // can count four bytes per pixel whatever `channels` says.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a PNG picture (") + (reason ? reason : "unknown fault") + ")";
        return nullptr;
    }
    if (width > MaxSide || height > MaxSide) {
        stbi_image_free(pixels);
        error = "larger than " + std::to_string(MaxSide) + " pixels on a side";
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_shared<const Sprite>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<const Sprite> SpriteFile::Load(const std::filesystem::path& file) {
    const std::filesystem::path path = file.is_relative() ? Resources::Directory() / file : file;
    std::string error;
    std::shared_ptr<const Sprite> sprite;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "file not found";
    } else {
        // The empty braces become the end-of-stream iterator; an empty file gives no bytes, which
        // Decode refuses.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        sprite = Decode(bytes, file.generic_string(), error);
    }
    if (!sprite) Log::Error("Picture " + path.string() + " not loaded: " + error);
    return sprite;
}

}  // namespace Engine
