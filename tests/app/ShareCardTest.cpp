// The share card: its size and file, the stack in its kinds' colours where the layout puts each piece,
// and the score, read back by OCR where tesseract is installed and against the font's own glyphs always.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ShareCard.h"
#include "game/stack/IngredientKinds.h"
#include "platform/sdl/PngWriter.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using Engine::Color;

// A colour in whole steps from 0 to 255, held against the engine's float channels. Near rounds
// each channel times 255 and compares the three one by one: 0.5 becomes 128, so the default slack
// of 3 accepts 125 to 131.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(const Color& c, int slack = 3) const {
        return std::abs(r - int(std::lround(c.r * 255))) <= slack &&
               std::abs(g - int(std::lround(c.g * 255))) <= slack &&
               std::abs(b - int(std::lround(c.b * 255))) <= slack;
    }
};

/// A decoded PNG, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows are packed without padding, three bytes a pixel: (60, 700) in an image 1080 wide starts
    // at (700 * 1080 + 60) * 3 = 2268180. The range is not checked, so a caller must stay inside
    // an image that did load.
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    int Count(const Color& c) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y).Near(c, 0);
        return n;
    }
};

Image Load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    // The last argument makes stb deliver three channels whatever the file holds, which is the
    // layout At counts on. A file that cannot be decoded gives null, and the image returned then
    // has no pixels.
    unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return image;
    image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}

// Drops each pixel's fourth byte, the alpha, so a picture still in memory goes through the same
// checks as a decoded file.
Image FromPicture(const Engine::Picture& picture) {
    Image image;
    image.width = picture.Width();
    image.height = picture.Height();
    for (std::size_t i = 0; i < picture.Image().rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), picture.Image().rgba.begin() + i,
                         picture.Image().rgba.begin() + i + 3);
    return image;
}

/// A burger of every kind, leaning a little to one side as they do.
FinishedBurger::Snapshot EveryKind(std::int32_t score) {
    FinishedBurger::Snapshot s;
    float y = 0;
    // Two rounds of the kinds, with the sideways offset stepping through -0.15, -0.07, 0.01, 0.09
    // and 0.17. A piece stores its centre while y is the underside of the next: a first piece 0.4
    // high sits at 0.2 and the second starts at 0.4.
    for (std::size_t i = 0; i < 2 * IngredientKinds::Count; ++i) {
        const IngredientKinds::Kind& kind = IngredientKinds::Rows[i % IngredientKinds::Count];
        s.pieces.push_back({kind.type, 0.08f * static_cast<float>(i % 5) - 0.15f, y + kind.height * 0.5f});
        y += kind.height;
    }
    s.score = score;
    s.daily = true;
    s.date = *DailyDate::Parse("2027-01-05");
    return s;
}

bool HaveTesseract() {
    return TestSupport::Shell("command -v tesseract >/dev/null 2>&1") == 0;
}

/// The digits tesseract reads in the card's score panel.
std::string ReadScore(const std::filesystem::path& card, const TestSupport::TempDirectory& dir) {
    // The panel alone, so the title and the mode line do not get in the way, dark digits on white as
    // tesseract reads best.
    const Image image = Load(card);
    // The panel comes from the layout of an empty burger, so this holds only while neither the
    // pieces nor the score move it.
    const ShareCard::Rect p = ShareCard::Arrange({}).scorePanel;
    Engine::FrameImage panel;
    panel.width = static_cast<int>(p.width);
    panel.height = static_cast<int>(p.height);
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            const Rgb c = image.At(static_cast<int>(p.x) + x, static_cast<int>(p.y) + y);
            // Thresholds and inverts in one step: a white digit sums to 765, over 384, and turns
            // black; the dark panel stays under it and turns white.
            const std::uint8_t v = c.r + c.g + c.b > 3 * 128 ? 0 : 255;
            panel.rgba.insert(panel.rgba.end(), {v, v, v, 255});
        }
    const auto crop = dir.Path() / "score.png";
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return a string.
    EXPECT_TRUE(Engine::PngWriter::Write(crop, panel));
    std::string out;
    // Mode 7 has tesseract treat the crop as a single line of text, and the whitelist keeps it
    // from taking a digit for a letter.
    TestSupport::Shell(
        "tesseract '" + crop.string() + "' stdout --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null",
        &out);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c < '0' || c > '9'; }), out.end());
    return out;
}

}  // namespace

TEST(ShareCardTest, ShowsEachPieceInItsKindsColourWhereItStood) {
    const FinishedBurger::Snapshot burger = EveryKind(14);
    const Image card = FromPicture(ShareCard::Draw(burger, "Tall Order"));
    ASSERT_EQ(card.width, 1080);
    ASSERT_EQ(card.height, 1350);
    const ShareCard::Layout layout = ShareCard::Arrange(burger);
    ASSERT_EQ(layout.pieces.size(), burger.pieces.size());
    for (std::size_t i = 0; i < burger.pieces.size(); ++i) {
        const ShareCard::Rect& r = layout.pieces[i];
        const Color kind = IngredientKinds::Find(burger.pieces[i].kind)->color;
        // The upper part of each piece is its own colour; its underside is shaded.
        const Rgb at =
            card.At(static_cast<int>(r.x + r.width * 0.5f), static_cast<int>(r.y + r.height * 0.3f));
        EXPECT_TRUE(at.Near(kind)) << "piece " << i << " (" << IngredientTypeName(burger.pieces[i].kind)
                                   << ") reads " << at.r << "," << at.g << "," << at.b;
    }
    // Beside the stack the sky shows, no piece.
    const Rgb sky = card.At(60, 700);
    // Near needs all three channels to be close, so the sky passes when at least one channel is
    // more than 10 away from the kind's.
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows)
        EXPECT_FALSE(sky.Near(kind.color, 10)) << kind.name;
}

TEST(ShareCardTest, ATallStackShrinksToFitAndAnEmptyOneShowsThePlate) {
    FinishedBurger::Snapshot tall = EveryKind(0);
    // Each round puts a copy of the whole stack on top of itself, so five rounds give 32 times the
    // pieces. The separate copy is needed because pushing into the vector being walked would
    // invalidate the loop's iterators.
    for (int i = 0; i < 5; ++i) {
        const std::vector<FinishedBurger::Piece> more = tall.pieces;
        const float top = tall.pieces.back().y;
        for (FinishedBurger::Piece p : more) {
            p.y += top + 0.3f;
            tall.pieces.push_back(p);
        }
    }
    const ShareCard::Layout layout = ShareCard::Arrange(tall);
    // On the card y grows downwards, so the smallest y is the top of the stack.
    float highest = 1e9f;
    for (const ShareCard::Rect& r : layout.pieces) highest = std::min(highest, r.y);
    EXPECT_GT(highest, 300.0f);  // below the title and the mode line
    EXPECT_LT(layout.scale, 220.0f);

    FinishedBurger::Snapshot none;
    none.date = *DailyDate::Parse("2027-01-05");
    const Image card = FromPicture(ShareCard::Draw(none, "Tall Order"));
    // This point lies on the card's middle column, where pieces would otherwise cover the plate.
    EXPECT_TRUE(card.At(540, 1044).Near(Color::White(), 2));
}

TEST(ShareCardTest, TheScoreIsWrittenInTheGamesFont) {
    const FinishedBurger::Snapshot burger = EveryKind(307);
    const Engine::Picture drawn = ShareCard::Draw(burger, "Tall Order");
    // The same digits drawn alone on the panel: every pixel of the panel agrees, and another score's do not.
    const ShareCard::Layout layout = ShareCard::Arrange(burger);
    const ShareCard::Rect& p = layout.scorePanel;
    // Draws panel and text with the layout values of the card itself, so inside the panel only the
    // text can differ.
    const auto digitsAlone = [&](const std::string& text) {
        Engine::Picture alone(ShareCard::Width, ShareCard::Height, ShareCard::Wood);
        alone.FillRoundedRect(p.x, p.y, p.width, p.height, 48.0f, ShareCard::ScorePanelInk);
        alone.DrawText(text, layout.scoreFontSize, ShareCard::Width * 0.5f, layout.scoreBaseline,
                       Color::White());
        return FromPicture(alone);
    };
    // The side margins of 50 pixels are wider than the corner radius of 48, so the rounded
    // corners, where the background shows through, are not compared.
    const auto differing = [&](const Image& a, const Image& b) {
        int n = 0;
        for (int y = static_cast<int>(p.y) + 50; y < static_cast<int>(p.y + p.height) - 10; ++y)
            for (int x = static_cast<int>(p.x) + 50; x < static_cast<int>(p.x + p.width) - 50; ++x) {
                const Rgb u = a.At(x, y), v = b.At(x, y);
                // The three channel differences are added up: 2 + 2 + 2 still counts as equal, 3 +
                // 2 + 2 as a difference.
                n += std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 6;
            }
        return n;
    };
    const Image card = FromPicture(drawn);
    EXPECT_EQ(differing(card, digitsAlone("307")), 0);
    // 307 and 308 differ in the last digit alone, so the bar is far lower here than for a panel
    // with no digits.
    EXPECT_GT(differing(card, digitsAlone("308")), 200);
    EXPECT_GT(differing(card, digitsAlone("")), 2000);  // the digits are there, large
}

TEST(ShareCardTest, TheHeadlessGameWritesItsCardWithTheStackAndTheScore) {
    TestSupport::TempDirectory dir;
    const auto card = dir.Path() / "card.png";
    const auto trace = dir.Path() / "trace.jsonl";
    std::string out;
    const int status = TestSupport::Shell(
        std::string("'") + TALL_ORDER_EXECUTABLE +
            "' --headless --autoplay --games 1 --daily 2027-01-05 --card '" + card.string() + "' --trace '" +
            trace.string() + "' --data-dir '" + (dir.Path() / "data").string() + "' 2>/dev/null",
        &out);
    ASSERT_EQ(status, 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("game 1 score (\\d+) "))) << out;
    const std::string score = m[1];

    std::ifstream file(card, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A file that is missing or shorter than eight bytes leaves zeros in the buffer and fails
    // here, before the decoder is asked.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const Image image = Load(card);
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1350);

    // Every kind among the pieces that scored shows in its colour; the others do not show at all.
    std::vector<std::string> kinds;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) {
        const nlohmann::json e = nlohmann::json::parse(l);
        if (e["event"] == "spawn") kinds.push_back(e["kind"]);
    }
    // The trace has one kind for each spawn, in order, and the score says how many of them count:
    // with 14 spawns and a score of 12 the last two go. The min keeps resize from lengthening the
    // list with empty names.
    kinds.resize(std::min(kinds.size(), static_cast<std::size_t>(std::stoi(score))));
    ASSERT_FALSE(kinds.empty());
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        const bool inBurger = std::find(kinds.begin(), kinds.end(), kind.name) != kinds.end();
        if (inBurger) {
            EXPECT_GT(image.Count(kind.color), 500) << kind.name;
        } else {
            // The count takes exact matches anywhere on the card, so a few stray pixels are let
            // through.
            EXPECT_LT(image.Count(kind.color), 20) << kind.name;
        }
    }
    // The skip stands last, so the checks that need no OCR have already run where tesseract is
    // missing.
    if (!HaveTesseract()) GTEST_SKIP() << "tesseract is not installed: the score was not read back by OCR";
    EXPECT_EQ(ReadScore(card, dir), score);
}

// The directory "missing" is not created, so the card's path cannot be opened. Standard error is
// merged into the output to find the message there.
TEST(ShareCardTest, ACardThatCannotBeWrittenEndsTheRunWithAnError) {
    TestSupport::TempDirectory dir;
    std::string out;
    const int status = TestSupport::Shell(std::string("'") + TALL_ORDER_EXECUTABLE +
                                              "' --headless --autoplay --games 1 --seed 3 --card '" +
                                              (dir.Path() / "missing" / "card.png").string() +
                                              "' --data-dir '" + dir.Path().string() + "' 2>&1",
                                          &out);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("cannot write the card"), std::string::npos) << out;
}

// A new snapshot counts as a free game, whose file name carries no mode; a daily game puts "daily"
// between the name and the date.
TEST(ShareCardTest, TheFileIsNamedAfterTheGameTheModeAndTheDay) {
    FinishedBurger::Snapshot s;
    s.date = *DailyDate::Parse("2027-01-05");
    EXPECT_EQ(ShareCard::FileName(s, "tall-order"), "tall-order-2027-01-05.png");
    EXPECT_EQ(ShareCard::ModeLine(s), "Free game 2027-01-05");
    s.daily = true;
    EXPECT_EQ(ShareCard::FileName(s, "tall-order"), "tall-order-daily-2027-01-05.png");
    EXPECT_EQ(ShareCard::ModeLine(s), "Daily burger 2027-01-05");
}
