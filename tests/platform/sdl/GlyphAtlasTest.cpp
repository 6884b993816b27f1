/*
 * Checks the glyph atlas: measuring and laying out text, the distance field stored in its pixels,
 * and finding and loading the font. The layout tests share one atlas built from the installed
 * DejaVu Sans, and several of them follow a quad's texture coordinates back to the atlas pixels to
 * see what would be drawn. The font file tests work in temporary directories instead, with damaged
 * fonts and with fontconfig settings of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/sdl/GlyphAtlas.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    // The atlas is built once for the suite and shared by its tests, so none of them may depend on
    // changing it.
    static void SetUpTestSuite() {
        const std::filesystem::path font = Engine::GlyphAtlas::FindDefaultFont();
        ASSERT_FALSE(font.empty()) << "DejaVu Sans is not installed";
        atlas_ = std::make_unique<Engine::GlyphAtlas>(font);
    }
    // Frees the atlas when the suite ends instead of leaving it to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { atlas_.reset(); }
    static std::unique_ptr<Engine::GlyphAtlas> atlas_;
};
std::unique_ptr<Engine::GlyphAtlas> GlyphAtlasTest::atlas_;

TEST_F(GlyphAtlasTest, WidthsAddUpAndScaleWithTheFontSize) {
    const Engine::GlyphAtlas& a = *atlas_;
    EXPECT_GT(a.MeasureWidth("1", 48), 10.0f);
    // The width is the plain sum of the glyphs' advances here, with nothing added or taken away
    // between the two digits.
    EXPECT_FLOAT_EQ(a.MeasureWidth("11", 48), 2 * a.MeasureWidth("1", 48));
    EXPECT_FLOAT_EQ(a.MeasureWidth("Best 12", 96), 2 * a.MeasureWidth("Best 12", 48));
    EXPECT_GT(a.MeasureWidth("W", 48), a.MeasureWidth("i", 48));
    EXPECT_FLOAT_EQ(a.MeasureWidth("", 48), 0.0f);
    EXPECT_NEAR(a.LineHeight(100), 2 * a.LineHeight(50), 1e-3f);
}

TEST_F(GlyphAtlasTest, LayoutPlacesOneQuadPerVisibleGlyphOnTheBaseline) {
    std::vector<Engine::GlyphQuad> quads;
    atlas_->Layout("A b", 40, {100, 200}, quads);
    ASSERT_EQ(quads.size(), 2u);  // the space draws nothing
    EXPECT_LT(quads[0].x1, quads[1].x0 + 1.0f);
    // Glyph boxes include the distance-field padding, so they reach a little past the baseline.
    EXPECT_LT(quads[0].y0, 200.0f);
    // Screen y grows upwards from the baseline at 200, so the top of the capital lies well above
    // it.
    EXPECT_GT(quads[0].y1, 200.0f + 0.5f * atlas_->Ascent(40));
    // The last box may reach past the measured width because of its padding; 10 px is the
    // allowance for that.
    EXPECT_LT(quads[1].x1, 100.0f + atlas_->MeasureWidth("A b", 40) + 10.0f);
    for (const auto& q : quads) {
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
        EXPECT_LE(q.u1, 1.0f);
        EXPECT_LE(q.v1, 1.0f);
    }
}

TEST_F(GlyphAtlasTest, GlyphsAreInkedInTheAtlas) {
    std::vector<Engine::GlyphQuad> quads;
    atlas_->Layout("8", 48, {0, 0}, quads);
    ASSERT_EQ(quads.size(), 1u);
    // Somewhere inside the glyph's cell the field is past the edge value (inside the outline).
    const int x0 = static_cast<int>(quads[0].u0 * atlas_->Width()),
              x1 = static_cast<int>(quads[0].u1 * atlas_->Width());
    // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives the cell's pixel
    // rows and columns.
    const int y0 = static_cast<int>(quads[0].v0 * atlas_->Height()),
              y1 = static_cast<int>(quads[0].v1 * atlas_->Height());
    int inside = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            inside += atlas_->Pixels()[static_cast<std::size_t>(y) * atlas_->Width() + x] >
                      Engine::GlyphAtlas::EdgeValue;
    }
    EXPECT_GT(inside, 20);
}

// The optional last argument of Layout is the margin kept around the outline, in baked pixels.
// Trimming it must shrink the quad and its texture coordinates together, or the glyph would be
// stretched.
TEST_F(GlyphAtlasTest, ANarrowerMarginCutsOnlyFieldFarFromTheOutline) {
    std::vector<Engine::GlyphQuad> full, cut;
    atlas_->Layout("8", 96, {0, 0}, full);
    atlas_->Layout("8", 96, {0, 0}, cut, 2.0f);
    ASSERT_EQ(full.size(), 1u);
    ASSERT_EQ(cut.size(), 1u);
    const Engine::GlyphQuad& f = full[0];
    const Engine::GlyphQuad& c = cut[0];
    // 6 baked px off every side, twice that on screen at twice the baked size.
    const float inset = 2.0f * (Engine::GlyphAtlas::FieldReach - 2.0f);
    EXPECT_NEAR(c.x0 - f.x0, inset, 1e-3f);
    EXPECT_NEAR(f.x1 - c.x1, inset, 1e-3f);
    EXPECT_NEAR(c.y0 - f.y0, inset, 1e-3f);
    EXPECT_NEAR(f.y1 - c.y1, inset, 1e-3f);
    const float w = static_cast<float>(atlas_->Width()), h = static_cast<float>(atlas_->Height());
    // Texture distances are in baked pixels, half of those on screen at this size: 12 px cut on
    // screen are 6 in the atlas.
    EXPECT_NEAR((c.u0 - f.u0) * w, inset / 2, 1e-2f);
    EXPECT_NEAR((f.v1 - c.v1) * h, inset / 2, 1e-2f);
    // What is cut away lies over 2 px outside the outline: its field is below the edge by that much.
    const auto column = [&](float u) { return static_cast<int>(std::lround(u * w)); };
    const auto row = [&](float v) { return static_cast<int>(std::lround(v * h)); };
    // The products should be whole numbers but may come out a hair below, so they are rounded;
    // truncating could shift a border by a pixel.
    const int fx0 = column(f.u0), fx1 = column(f.u1), cx0 = column(c.u0), cx1 = column(c.u1);
    const int fy0 = row(f.v0), fy1 = row(f.v1), cy0 = row(c.v0), cy1 = row(c.v1);
    // The field drops by DistanceScale for each pixel away from the outline, so this is the value
    // 2 px outside it.
    const int farthest =
        Engine::GlyphAtlas::EdgeValue - static_cast<int>(2 * Engine::GlyphAtlas::DistanceScale);
    int outside = 0, tooClose = 0;
    for (int y = fy0; y < fy1; ++y) {
        for (int x = fx0; x < fx1; ++x) {
            // Only the frame between the full cell and the trimmed one is examined.
            if (x >= cx0 && x < cx1 && y >= cy0 && y < cy1) continue;
            ++outside;
            // The 4 steps of slack allow for rounding in the stored field values.
            tooClose += atlas_->Pixels()[static_cast<std::size_t>(y) * atlas_->Width() + x] > farthest + 4;
        }
    }
    // Makes sure the frame really held pixels; with none, the check for pixels too close would
    // pass without testing anything.
    EXPECT_GT(outside, 100);
    EXPECT_EQ(tooClose, 0);
}

TEST_F(GlyphAtlasTest, CharactersOutsideTheAtlasShowAsAReplacement) {
    std::vector<Engine::GlyphQuad> quads;
    atlas_->Layout("\xC3\xA9\xE2\x82\xAC\xFF", 48, {0, 0}, quads);  // é, €, and a stray byte
    // Six bytes give three quads: the two valid sequences count as one character each, and the
    // stray byte as one of its own.
    EXPECT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(atlas_->MeasureWidth("\xC3\xA9", 48), atlas_->MeasureWidth("?", 48));
}

TEST(GlyphAtlasFileTest, AMissingOrBrokenFontIsAClearError) {
    TestSupport::TempDirectory dir;
    const auto missing = dir.Path() / "NoSuchFont.ttf";
    const auto broken = dir.Path() / "Broken.ttf";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before an atlas tries to read it.
    std::ofstream(broken) << "not a font";
    std::vector<std::filesystem::path> files{missing, broken};
    // The installed font cut short, as a broken copy or download leaves it: in its header, in its table
    // directory, past it, half of it.
    const std::filesystem::path font = Engine::GlyphAtlas::FindDefaultFont();
    ASSERT_FALSE(font.empty()) << "DejaVu Sans is not installed";
    std::ifstream in(font, std::ios::binary);
    const std::vector<char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Keeps the fixed cuts below, the longest of 4000 bytes, well short of the whole file, so that
    // each really is a truncated font.
    ASSERT_GT(whole.size(), 8000u);
    for (const std::size_t size :
         {std::size_t{14}, std::size_t{100}, std::size_t{400}, std::size_t{4000}, whole.size() / 2}) {
        files.push_back(dir.Path() / ("Cut" + std::to_string(size) + ".ttf"));
        std::ofstream(files.back(), std::ios::binary).write(whole.data(), static_cast<std::streamsize>(size));
    }
    for (const auto& file : files) {
        try {
            Engine::GlyphAtlas atlas(file);
            // ADD_FAILURE does not leave the function, so the remaining files are still tried
            // after one that loads without an error.
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error& e) {
            // The message has to name the file, so that whoever reads it knows which font to
            // replace.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

TEST(GlyphAtlasFileTest, TheDefaultFontComesFromFontconfigThenFromTheDataDirectories) {
    // Looked up before the environment is changed, since the real font is the source for the copy
    // below.
    const std::filesystem::path system = Engine::GlyphAtlas::FindDefaultFont();
    ASSERT_FALSE(system.empty()) << "DejaVu Sans (fonts-dejavu-core) is needed";
    TestSupport::TempDirectory dir;
    // Fontconfig with one font folder of our own: what it matches there is the answer.
    const auto fonts = dir.Path() / "fc-fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(system, fonts / "DejaVuSans.ttf");
    const auto withFonts = dir.Path() / "with-fonts.conf", withoutFonts = dir.Path() / "without-fonts.conf";
    std::ofstream(withFonts) << "<?xml version=\"1.0\"?><fontconfig><dir>" << fonts.string()
                             << "</dir><cachedir>" << (dir.Path() / "cache").string()
                             << "</cachedir></fontconfig>";
    // This configuration lists no font folder, so fontconfig has nothing to match and the search
    // must go on to the data directories.
    std::ofstream(withoutFonts) << "<?xml version=\"1.0\"?><fontconfig><cachedir>"
                                << (dir.Path() / "cache").string() << "</cachedir></fontconfig>";
    // Without a match from fontconfig, the data directories are searched: relative ones are ignored.
    const auto target = dir.Path() / "fonts/TTF/DejaVuSans.ttf";
    std::filesystem::create_directories(target.parent_path());
    // One letter is enough: the search goes by the file's path and does not check that it holds a
    // font.
    std::ofstream(target) << "x";
    // The relative entry and the directory that does not exist come first, so the search has to
    // get past both to reach the font.
    const std::string dirs = "relative/ignored:" + (dir.Path() / "none").string() + ":" + dir.Path().string();
    // In the first case both sources have a font and fontconfig's wins; in the second only the
    // data directories have one; in the last neither does, and the answer is an empty path.
    struct Case {
        std::filesystem::path config;
        std::string dataDirs;
        std::filesystem::path expected;
    } cases[] = {
        {withFonts, dirs, fonts / "DejaVuSans.ttf"},
        {withoutFonts, dirs, target},
        {withoutFonts, (dir.Path() / "none").string(), {}},
    };
    TestSupport::ScopedEnvironment environment;
    // The lookup has already run once with the system's settings, so these cases also need it to
    // read the variables afresh on every call; an answer kept from an earlier call would fail
    // them.
    for (const Case& c : cases) {
        environment.Set("FONTCONFIG_FILE", c.config.string());
        environment.Set("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(Engine::GlyphAtlas::FindDefaultFont(), c.expected) << c.config << " " << c.dataDirs;
    }
}

}  // namespace
