#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <random>

#include "platform/sdl/PngWriter.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/support/HeadlessEngine.h"

namespace {

Engine::FrameImage Noise(int width, int height, bool opaque) {
    Engine::FrameImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = (opaque && i % 4 == 3) ? 255 : static_cast<std::uint8_t>(random());
    return image;
}

/// The file as a reader sees it: its pixels as RGBA, and how many channels it stores.
struct Read {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> rgba;
};

Read Load(const std::filesystem::path& file) {
    Read r;
    unsigned char* pixels = stbi_load(file.c_str(), &r.width, &r.height, &r.channels, 4);
    if (pixels) r.rgba.assign(pixels, pixels + static_cast<std::size_t>(r.width) * r.height * 4);
    stbi_image_free(pixels);
    return r;
}

TEST(PngWriterTest, WritesPixelsTopRowFirst) {
    TestSupport::TempDirectory dir;
    Engine::FrameImage image;
    image.width = 2;
    image.height = 2;
    image.rgba = {255, 0, 0,   255, 0,   255, 0,   255,       // top row: red, green
                  0,   0, 255, 255, 255, 255, 255, 128};      // bottom row: blue, half-clear white
    EXPECT_EQ(image.Pixel(0, 1), Engine::Color(1, 0, 0, 1));  // screen coordinates: y up
    EXPECT_EQ(image.Pixel(0, 0), Engine::Color(0, 0, 1, 1));
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(Engine::PngWriter::Write(file, image));

    const Read read = Load(file);
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba, image.rgba);
}

// Opaque images are stored without alpha; any see-through pixel keeps it. Noise does not compress, so
// the larger sizes span several image-data chunks, and odd widths leave no row on a word boundary.
TEST(PngWriterTest, ReadsBackWhatWasWritten) {
    struct Case {
        int width, height;
        bool opaque;
        int channels;
    };
    for (const Case c : {Case{1, 1, true, 3}, Case{1, 1, false, 4}, Case{3, 5, true, 3}, Case{257, 301, true, 3},
                         Case{257, 301, false, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.opaque ? " opaque" : ""));
        TestSupport::TempDirectory dir;
        const Engine::FrameImage image = Noise(c.width, c.height, c.opaque);
        ASSERT_TRUE(Engine::PngWriter::Write(dir.Path() / "shot.png", image));
        const Read read = Load(dir.Path() / "shot.png");
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.channels, c.channels);
        EXPECT_EQ(read.rgba, image.rgba);
    }
}

TEST(PngWriterTest, RefusesWhatCannotBeWritten) {
    TestSupport::TempDirectory dir;
    Engine::FrameImage good;
    good.width = good.height = 1;
    good.rgba = {1, 2, 3, 4};
    Engine::FrameImage wrongSize = good;
    wrongSize.width = 2;
    EXPECT_FALSE(Engine::PngWriter::Write(dir.Path() / "empty.png", Engine::FrameImage{}));
    EXPECT_FALSE(Engine::PngWriter::Write(dir.Path() / "bad.png", wrongSize));
    EXPECT_FALSE(Engine::PngWriter::Write(dir.Path() / "no/such/folder/x.png", good));
    EXPECT_FALSE(Engine::PngWriter::Write("/dev/full", good));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bad.png"));
}

// A disk that fills part-way through: the write fails, and no truncated file is left for a reader to
// take for the screenshot (nor the older one it had begun to replace).
TEST(PngWriterTest, LeavesNoHalfWrittenFile) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(Engine::PngWriter::Write(file, Noise(8, 8, true)));

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Past the limit a write fails with EFBIG instead of the signal ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Engine::PngWriter::Write(file, Noise(200, 200, true));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
