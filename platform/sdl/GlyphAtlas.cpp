#include "platform/sdl/GlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

constexpr int Padding = 8;
constexpr int AtlasWidth = 1024;
// U+FFFD is not in every build of the font; a question mark always is.
constexpr int ReplacementCode = '?';

/// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as one replacement each.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

std::filesystem::path GlyphAtlas::FindDefaultFont() {
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg) dirs = xdg;
    static const char* const relative[] = {"fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/TTF/DejaVuSans.ttf",
                                           "fonts/dejavu/DejaVuSans.ttf", "fonts/dejavu-sans-fonts/DejaVuSans.ttf"};
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir.is_relative()) continue;
        for (const char* r : relative) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / r, ec)) return dir / r;
        }
    }
    return {};
}

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) throw std::runtime_error("font file not found: " + fontFile.string());
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // stb_truetype trusts its input: check the header before handing it over.
    const int offset = data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        throw std::runtime_error("not a TrueType font: " + fontFile.string());
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    lineGap_ = (ascent - descent + gap) * scale;

    // Render every glyph's distance field, then pack them on shelves into one texture.
    struct Rendered {
        unsigned char* bitmap = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        int x = 0, y = 0;
    };
    std::array<Rendered, ReplacementIndex + 1> rendered{};
    int penX = 1, penY = 1, shelf = 0;
    for (int index = 0; index <= ReplacementIndex; ++index) {
        const int code = index == ReplacementIndex ? ReplacementCode : FirstCode + index;
        Rendered& r = rendered[index];
        r.bitmap = stbtt_GetCodepointSDF(&font, scale, code, Padding, EdgeValue, DistanceScale, &r.w, &r.h,
                                         &r.xoff, &r.yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        glyphs_[index].advance = advance * scale;
        if (!r.bitmap) continue;
        if (penX + r.w + 1 > AtlasWidth) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        r.x = penX;
        r.y = penY;
        penX += r.w + 1;
        shelf = std::max(shelf, r.h);
    }
    width_ = AtlasWidth;
    height_ = 1;
    while (height_ < penY + shelf + 1) height_ *= 2;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    for (int index = 0; index <= ReplacementIndex; ++index) {
        Rendered& r = rendered[index];
        if (!r.bitmap) continue;
        for (int row = 0; row < r.h; ++row) {
            std::copy_n(r.bitmap + static_cast<std::size_t>(row) * r.w, r.w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>((r.y + row) * width_ + r.x));
        }
        stbtt_FreeSDF(r.bitmap, nullptr);
        Glyph& g = glyphs_[index];
        g.left = static_cast<float>(r.xoff);
        g.top = static_cast<float>(-r.yoff);
        g.width = static_cast<float>(r.w);
        g.height = static_cast<float>(r.h);
        g.u0 = static_cast<float>(r.x) / width_;
        g.v0 = static_cast<float>(r.y) / height_;
        g.u1 = static_cast<float>(r.x + r.w) / width_;
        g.v1 = static_cast<float>(r.y + r.h) / height_;
    }
}

const GlyphAtlas::Glyph& GlyphAtlas::GlyphFor(std::uint32_t codepoint) const {
    if (codepoint >= FirstCode && codepoint <= LastCode) return glyphs_[codepoint - FirstCode];
    return glyphs_[ReplacementIndex];
}

float GlyphAtlas::LineHeight(float fontSize) const { return lineGap_ * fontSize / BakeSize; }
float GlyphAtlas::Ascent(float fontSize) const { return ascent_ * fontSize / BakeSize; }

float GlyphAtlas::MeasureWidth(std::string_view text, float fontSize) const {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) width += GlyphFor(NextCodepoint(text, i)).advance;
    return width * fontSize / BakeSize;
}

void GlyphAtlas::Layout(std::string_view text, float fontSize, Vector2 origin, std::vector<GlyphQuad>& out) const {
    const float k = fontSize / BakeSize;
    float pen = origin.x;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodepoint(text, i));
        if (g.width > 0) {
            const float x0 = pen + g.left * k;
            const float y1 = origin.y + g.top * k;
            out.push_back({x0, y1 - g.height * k, x0 + g.width * k, y1, g.u0, g.v0, g.u1, g.v1});
        }
        pen += g.advance * k;
    }
}

}  // namespace Engine
