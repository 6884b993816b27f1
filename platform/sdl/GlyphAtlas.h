#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/engine/Vector2.h"

namespace Engine {

/// One glyph placed by `GlyphAtlas::Layout`: a screen rectangle (pixels, origin bottom left) and its
/// texture rectangle in the atlas (0..1, v down from the atlas's first row).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// The UI's font as one signed-distance-field texture, built once from a TrueType file (stb_truetype):
/// printable ASCII plus a replacement glyph. One atlas serves every font size and pixel density; the
/// shader cuts the edge at `EdgeValue`.
class GlyphAtlas {
public:
    /// Size the glyphs are rendered at in the atlas (unit: px of em height).
    static constexpr float BakeSize = 48.0f;
    /// Distance-field value on the glyph outline (0..255).
    static constexpr std::uint8_t EdgeValue = 128;
    /// How far the field reaches beyond each glyph's outline (unit: px at the baked size).
    static constexpr int FieldReach = 8;
    /// Distance-field units per pixel of the baked size.
    static constexpr float DistanceScale = 128.0f / FieldReach;

    /// The default font: what fontconfig matches for DejaVu Sans (DejaVu Sans itself when installed),
    /// else DejaVu Sans in the usual font folders under $XDG_DATA_DIRS (or /usr/local/share and
    /// /usr/share); empty when there is none.
    static std::filesystem::path FindDefaultFont();

    /// Builds the atlas from `fontFile`; throws std::runtime_error naming the file when it is missing or
    /// not a font.
    explicit GlyphAtlas(const std::filesystem::path& fontFile);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// One byte per texel, rows first row first (upload as a single-channel texture).
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    /// Distance from one baseline to the next at `fontSize` (unit: px).
    float LineHeight(float fontSize) const;
    /// Height above the baseline of the tallest glyphs at `fontSize` (unit: px).
    float Ascent(float fontSize) const;
    /// Advance width of one line of UTF-8 text at `fontSize` (unit: px).
    float MeasureWidth(std::string_view text, float fontSize) const;
    /// Appends the quads of one line of UTF-8 text whose baseline starts at `origin` (pixels, origin
    /// bottom left). Each quad keeps `margin` px (at the baked size, up to FieldReach) of the field around
    /// the outline: no more than its coverage ramp reads, since every pixel of a quad costs a texture
    /// read. Does not allocate once `out` has room. Spaces produce no quad.
    void Layout(std::string_view text, float fontSize, Vector2 origin, std::vector<GlyphQuad>& out,
                float margin = FieldReach) const;

private:
    struct Glyph {
        float advance = 0;            // at BakeSize, px
        float left = 0, top = 0;      // offset of the bitmap from the pen (y up), px at BakeSize
        float width = 0, height = 0;  // bitmap size, px
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    static constexpr int FirstCode = 32;
    static constexpr int LastCode = 126;
    static constexpr int ReplacementIndex = LastCode - FirstCode + 1;

    const Glyph& GlyphFor(std::uint32_t codepoint) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::array<Glyph, ReplacementIndex + 1> glyphs_{};
    float ascent_ = 0;   // at BakeSize
    float lineGap_ = 0;  // baseline to baseline at BakeSize
};

}  // namespace Engine
