#include "platform/sdl/GlyphAtlas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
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

#include "platform/engine/Utf8.h"

namespace Engine {

namespace {

constexpr int AtlasWidth = 1024;
// U+FFFD is not in every build of the font; a question mark always is.
constexpr int ReplacementCode = '?';

/// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as one replacement each.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    return Utf8::DecodeNext(text, i).value_or(0xFFFD);
}

/// Signed distance field of a coverage bitmap: exact Euclidean distances between pixel centres
/// (Felzenszwalb and Huttenlocher's two-pass transform), once to the nearest inked pixel and once to the
/// nearest empty one, with the anti-aliased coverage nudging the edge to within a fraction of a pixel.
struct DistanceFieldBuilder {
    std::vector<std::uint8_t> coverage;
    std::vector<std::uint8_t> field;
    std::vector<float> outside, inside, column, d;
    std::vector<int> v;
    std::vector<float> z;

    void Transform1D(const float* f, int n, float* out) {
        v.resize(n);
        z.resize(n + 1);
        d.resize(n);
        int k = 0;
        v[0] = 0;
        z[0] = -1e20f;
        z[1] = 1e20f;
        for (int q = 1; q < n; ++q) {
            float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
            while (s <= z[k]) {
                --k;
                s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = 1e20f;
        }
        k = 0;
        for (int q = 0; q < n; ++q) {
            while (z[k + 1] < q) ++k;
            d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
        }
        std::copy(d.begin(), d.end(), out);
    }

    /// Squared distance of every pixel to the nearest pixel where `seed` is 0.
    void Transform2D(std::vector<float>& grid, int w, int h, float far) {
        column.resize(std::max(w, h));
        for (int x = 0; x < w; ++x) {
            bool seeded = false;
            for (int y = 0; y < h; ++y) {
                column[y] = grid[y * w + x];
                seeded = seeded || column[y] < far;
            }
            // A column with no seed stays out of reach: the row pass takes its distances from the others.
            if (!seeded) continue;
            Transform1D(column.data(), h, column.data());
            for (int y = 0; y < h; ++y) grid[y * w + x] = column[y];
        }
        for (int y = 0; y < h; ++y) Transform1D(&grid[y * w], w, &grid[y * w]);
    }

    void Build(int w, int h, float unitsPerPixel) {
        const std::size_t n = static_cast<std::size_t>(w) * h;
        constexpr float Far = 1e10f;
        outside.resize(n);
        inside.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const bool inked = coverage[i] >= 128;
            outside[i] = inked ? 0.0f : Far;  // distance from empty pixels to ink
            inside[i] = inked ? Far : 0.0f;   // distance from ink to empty pixels
        }
        Transform2D(outside, w, h, Far);
        Transform2D(inside, w, h, Far);
        field.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Positive inside the outline. Pixel centres sit half a pixel from the edge between them;
            // the coverage of edge pixels says where in that pixel the outline really runs.
            float signedDistance =
                coverage[i] >= 128 ? std::sqrt(inside[i]) - 0.5f : 0.5f - std::sqrt(outside[i]);
            if (coverage[i] > 0 && coverage[i] < 255) signedDistance = coverage[i] / 255.0f - 0.5f;
            const float value = GlyphAtlas::EdgeValue + signedDistance * unitsPerPixel;
            field[i] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
        }
    }
};

/// Whether the table directory of the font at `offset`, and every table it lists, lies within `data`.
/// stb_truetype reads tables wherever the directory says: a file cut short (a broken copy or download)
/// would have it read past the end of what was read.
bool TablesWithin(const std::vector<unsigned char>& data, int offset) {
    const auto u16 = [&](std::size_t at) { return std::size_t{data[at]} << 8 | data[at + 1]; };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    const auto start = static_cast<std::size_t>(offset);
    if (offset < 0 || start + 12 > data.size()) return false;
    const std::size_t tables = u16(start + 4);
    if (start + 12 + 16 * tables > data.size()) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = start + 12 + 16 * i;
        if (u32(record + 8) + u32(record + 12) > data.size()) return false;
    }
    return true;
}

}  // namespace

namespace {

/// What fontconfig offers for "DejaVu Sans" (its best match when DejaVu Sans itself is missing), if it
/// is a font file stb_truetype reads.
std::filesystem::path MatchFont() {
    // A configuration of its own, read now: the environment (FONTCONFIG_FILE) counts as of this call.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::filesystem::path found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    if (!pattern) {
        FcConfigDestroy(config);
        return {};
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            const std::filesystem::path path(reinterpret_cast<const char*>(file));
            std::string ext = path.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::error_code ec;
            if ((ext == ".ttf" || ext == ".otf") && std::filesystem::is_regular_file(path, ec)) found = path;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace

std::filesystem::path GlyphAtlas::FindDefaultFont() {
    if (std::filesystem::path matched = MatchFont(); !matched.empty()) return matched;
    // Where fontconfig is not set up, the usual folders.
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg) dirs = xdg;
    static const char* const relative[] = {"fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/TTF/DejaVuSans.ttf",
                                           "fonts/dejavu/DejaVuSans.ttf",
                                           "fonts/dejavu-sans-fonts/DejaVuSans.ttf"};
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
    // Read whole: the font is most of a megabyte, and read a byte at a time it cost a fifth of the build.
    std::vector<unsigned char> data;
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        if (size > 0 && in.seekg(0, std::ios::beg)) {
            data.resize(static_cast<std::size_t>(size));
            if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
        }
    }
    stbtt_fontinfo font;
    // stb_truetype trusts its input: check the header before handing it over (a collection's header,
    // the longer one, reaches 16 bytes in).
    const int offset = data.size() < 16 ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (!TablesWithin(data, offset) || !stbtt_InitFont(&font, data.data(), offset)) {
        throw std::runtime_error("not a TrueType font: " + fontFile.string());
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    lineGap_ = (ascent - descent + gap) * scale;

    // Each glyph is rasterised at twice the baked size, its distance field computed from that outline
    // and averaged down: far quicker than measuring distances to the curves, and as smooth.
    struct Rendered {
        std::vector<std::uint8_t> field;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        int x = 0, y = 0;
    };
    std::array<Rendered, ReplacementIndex + 1> rendered{};
    DistanceFieldBuilder builder;
    int penX = 1, penY = 1, shelf = 0;
    for (int index = 0; index <= ReplacementIndex; ++index) {
        const int code = index == ReplacementIndex ? ReplacementCode : FirstCode + index;
        Rendered& r = rendered[index];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        glyphs_[index].advance = advance * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font, code, 2 * scale, 2 * scale, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) continue;
        // Outline box at 2x, padded, rounded to even so it halves exactly.
        const int pad2 = 2 * FieldReach;
        const int w2 = ((x1 - x0 + 2 * pad2) + 1) & ~1, h2 = ((y1 - y0 + 2 * pad2) + 1) & ~1;
        builder.coverage.assign(static_cast<std::size_t>(w2) * h2, 0);
        stbtt_MakeCodepointBitmap(&font, builder.coverage.data() + pad2 * w2 + pad2, x1 - x0, y1 - y0, w2,
                                  2 * scale, 2 * scale, code);
        builder.Build(w2, h2, DistanceScale / 2.0f);
        r.w = w2 / 2;
        r.h = h2 / 2;
        r.xoff = (x0 - pad2) / 2;
        r.yoff = (y0 - pad2) / 2;
        r.field.resize(static_cast<std::size_t>(r.w) * r.h);
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                const auto at = [&](int dx, int dy) { return builder.field[(2 * y + dy) * w2 + 2 * x + dx]; };
                r.field[static_cast<std::size_t>(y) * r.w + x] =
                    static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
        }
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
        if (r.field.empty()) continue;
        for (int row = 0; row < r.h; ++row) {
            std::copy_n(r.field.begin() + static_cast<std::ptrdiff_t>(row) * r.w, r.w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>((r.y + row) * width_ + r.x));
        }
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

float GlyphAtlas::LineHeight(float fontSize) const {
    return lineGap_ * fontSize / BakeSize;
}
float GlyphAtlas::Ascent(float fontSize) const {
    return ascent_ * fontSize / BakeSize;
}

float GlyphAtlas::MeasureWidth(std::string_view text, float fontSize) const {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) width += GlyphFor(NextCodepoint(text, i)).advance;
    return width * fontSize / BakeSize;
}

void GlyphAtlas::Layout(std::string_view text, float fontSize, Vector2 origin, std::vector<GlyphQuad>& out,
                        float margin) const {
    const float k = fontSize / BakeSize;
    constexpr auto reach = static_cast<float>(FieldReach);
    const float inset = std::clamp(reach - margin, 0.0f, reach);
    const float du = inset / static_cast<float>(width_), dv = inset / static_cast<float>(height_);
    float pen = origin.x;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodepoint(text, i));
        if (g.width > 0) {
            const float x0 = pen + (g.left + inset) * k;
            const float y1 = origin.y + (g.top - inset) * k;
            const float w = (g.width - 2 * inset) * k, h = (g.height - 2 * inset) * k;
            out.push_back({x0, y1 - h, x0 + w, y1, g.u0 + du, g.v0 + dv, g.u1 - du, g.v1 - dv});
        }
        pen += g.advance * k;
    }
}

}  // namespace Engine
