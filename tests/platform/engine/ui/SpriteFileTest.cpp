/*
 * Checks how a PNG file becomes a sprite: its pixel layout, how its path is resolved, and what
 * happens when it can't be read. Each test writes its files into a temporary directory of its own
 * and loads them from there. Failure shows up in two places, a null result and one error in the
 * log, so a log capture is set up before the load it watches.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/engine/ui/SpriteFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// A 2 x 2 PNG: red and half-clear blue on the top row, green and white below.
const std::vector<std::uint8_t> TinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0x00,
    0x42, 0x0d, 0x20, 0xea, 0x3f, 0x08, 0x00, 0x00, 0x44, 0xd2, 0x09, 0x78, 0x9c, 0x2d, 0x2b, 0xe9,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Binary mode keeps line-feed bytes in the data from being translated on Windows. The stream is a
// temporary, destroyed at the end of the statement, so the file is closed before a test loads it.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SpriteFileTest, APngLoadsAsRgbaRowsFromTheTop) {
    TestSupport::TempDirectory dir;
    WriteFile(dir.Path() / "tiny.png", TinyPng);
    TestSupport::LogCapture log;
    const auto sprite = Engine::SpriteFile::Load(dir.Path() / "tiny.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 2);
    // Four bytes to a pixel, top row first. The half-clear blue keeps its full 255 beside an alpha
    // of 128, so colours are not multiplied by alpha.
    const std::vector<std::uint8_t> expected = {255, 0,   0, 255, 0,   0,   255, 128,
                                                0,   255, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(sprite->Pixels(), expected);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(SpriteFileTest, ARelativePathIsTakenInTheResourcesFolder) {
    TestSupport::TempDirectory dir;
    std::filesystem::create_directories(dir.Path() / "pictures");
    WriteFile(dir.Path() / "pictures" / "tiny.png", TinyPng);
    TestSupport::HeadlessEngine::Options options;
    // The relative path below is looked up under this folder, so the engine has to exist before
    // the load.
    options.resourceDirectory = dir.Path();
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene(), options);
    engine.Step();
    const auto sprite = Engine::SpriteFile::Load("pictures/tiny.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite is named by the path as requested, not by the full path on disk.
    EXPECT_EQ(sprite->Name(), "pictures/tiny.png");
}

TEST(SpriteFileTest, AMissingOrDamagedFileGivesNoPictureAndAnErrorNamingIt) {
    // The first 40 bytes are unchanged, so checking only how the file begins would not reveal the
    // damage.
    std::vector<std::uint8_t> cut(TinyPng.begin(), TinyPng.begin() + 40);
    std::vector<std::uint8_t> scrambled = TinyPng;
    // XOR with a non-zero value changes each byte it touches, while the length and the bytes
    // outside the range stay as they were.
    for (std::size_t i = 41; i < 60; ++i) scrambled[i] ^= 0x5a;  // the compressed pixels
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // The reason is a fragment that the logged line must contain, along with the file name.
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;  // null: no file at all
        const char* reason;
    } cases[] = {
        {"missing.png", nullptr, "file not found"}, {"empty.png", nullptr, "empty"},
        {"cut.png", &cut, "not a PNG picture"},     {"scrambled.png", &scrambled, "not a PNG picture"},
        {"text.png", &text, "not a PNG picture"},
    };
    TestSupport::TempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> none;
        // Two cases carry null bytes and the name tells them apart: empty.png is written with no
        // content, missing.png is not written at all.
        if (c.bytes || std::string(c.name) == "empty.png")
            WriteFile(dir.Path() / c.name, c.bytes ? *c.bytes : none);
        // A new capture for each case keeps the count of exactly one line free of earlier errors.
        TestSupport::LogCapture log;
        EXPECT_EQ(Engine::SpriteFile::Load(dir.Path() / c.name), nullptr);
        // Stops the test unless there is exactly one line, because the checks below read the
        // first.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.name), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
