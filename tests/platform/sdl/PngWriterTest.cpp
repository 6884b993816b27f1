#include <gtest/gtest.h>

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

    int w = 0, h = 0, n = 0;
    unsigned char* read = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 16), image.rgba);
    stbi_image_free(read);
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
}

}  // namespace
