#include "platform/sdl/PngWriter.h"

#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

struct Output {
    std::FILE* file;
    bool ok;
};

void WriteToFile(void* context, void* data, int size) {
    auto* out = static_cast<Output*>(context);
    const auto n = static_cast<std::size_t>(size);
    if (out->ok && std::fwrite(data, 1, n, out->file) != n) out->ok = false;
}

}  // namespace

bool PngWriter::Write(const std::filesystem::path& file, const FrameImage& image) {
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    Output out{std::fopen(file.c_str(), "wb"), true};
    if (!out.file) return false;
    const int encoded = stbi_write_png_to_func(&WriteToFile, &out, image.width, image.height, 4,
                                               image.rgba.data(), image.width * 4);
    const bool flushed = std::fflush(out.file) == 0;
    const bool closed = std::fclose(out.file) == 0;
    return encoded != 0 && out.ok && flushed && closed;
}

}  // namespace Engine
