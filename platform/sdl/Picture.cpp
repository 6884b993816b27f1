/*
 * Rasterises shapes and text on the CPU into an RGBA byte buffer. Each fill or text call clips its
 * pixel range to the picture and passes a colour and a coverage per pixel to Blend, which does all
 * the writing after construction. Rounded shapes and glyphs get that coverage from how far the
 * pixel's centre lies from the outline. Later calls paint over earlier ones, so call order is
 * stacking order.
 */
#include "platform/sdl/Picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/PngWriter.h"

namespace Engine {

namespace {

// Clamping comes first so the cast cannot wrap; rounding to nearest lets a byte divided by 255
// come back as the same byte.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Picture::Picture(int width, int height, const Color& background) {
    // A negative size becomes zero: the buffer stays empty and Blend rejects every pixel.
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.rgba.resize(static_cast<std::size_t>(image_.width) * image_.height * 4);
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = Byte(background.r);
        image_.rgba[i + 1] = Byte(background.g);
        image_.rgba[i + 2] = Byte(background.b);
        // The background's own alpha is ignored. Blend never writes this byte, so the picture
        // stays opaque and PngWriter stores three channels.
        image_.rgba[i + 3] = 255;
    }
}

Picture::~Picture() = default;

const GlyphAtlas& Picture::Font() {
    // Initialised once for the process; if loading throws, the static stays unset and the next
    // call tries again.
    static const std::unique_ptr<GlyphAtlas> atlas = [] {
        const std::filesystem::path font = GlyphAtlas::FindDefaultFont();
        if (font.empty())
            throw std::runtime_error("no font for the picture's text (DejaVu Sans is not installed)");
        return std::make_unique<GlyphAtlas>(font);
    }();
    return *atlas;
}

// Callers pass coverage unclamped and rely on the clamp here. Colour 1 with alpha 0.5 and coverage
// 0.5 over a byte of 200 gives 200 * 0.75 + 255 * 0.25 = 213.75, stored as 214.
void Picture::Blend(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a;
    if (a <= 0.0f) return;
    std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
    p[0] = Byte(p[0] / 255.0f * (1 - a) + color.r * a);
    p[1] = Byte(p[1] / 255.0f * (1 - a) + color.g * a);
    p[2] = Byte(p[2] / 255.0f * (1 - a) + color.b * a);
}

void Picture::FillGradient(float y0, float y1, const Color& top, const Color& bottom) {
    const int from = std::max(0, static_cast<int>(std::floor(y0)));
    const int to = std::min(image_.height, static_cast<int>(std::ceil(y1)));
    for (int y = from; y < to; ++y) {
        // Taken at the row's centre: from 10 to 14, rows 10 to 13 get 0.125, 0.375, 0.625 and
        // 0.875. With fractional bounds a centre can fall outside the range, hence the clamp
        // below.
        const float t = y1 > y0 ? (y + 0.5f - y0) / (y1 - y0) : 0.0f;
        const Color c = Color::Lerp(top, bottom, std::clamp(t, 0.0f, 1.0f));
        for (int x = 0; x < image_.width; ++x) Blend(x, y, c, 1.0f);
    }
}

void Picture::FillRoundedRect(float x, float y, float width, float height, float radius, const Color& color) {
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    const float cx = x + width * 0.5f, cy = y + height * 0.5f;
    // Half extents of the inner rectangle whose corners are the centres of the arcs; the radius
    // limit above keeps both from going negative.
    const float hx = width * 0.5f - radius, hy = height * 0.5f - radius;
    const int x0 = std::max(0, static_cast<int>(std::floor(x))),
              x1 = std::min(image_.width, static_cast<int>(std::ceil(x + width)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y))),
              y1 = std::min(image_.height, static_cast<int>(std::ceil(y + height)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Signed distance to the rounded rectangle's outline, negative inside.
            const float dx = std::max(std::abs(px + 0.5f - cx) - hx, 0.0f);
            const float dy = std::max(std::abs(py + 0.5f - cy) - hy, 0.0f);
            // Non-zero only within the inner rectangle, where dx and dy are both 0 and would lose
            // the depth.
            const float inside =
                std::min(std::max(std::abs(px + 0.5f - cx) - hx, std::abs(py + 0.5f - cy) - hy), 0.0f);
            const float distance = std::sqrt(dx * dx + dy * dy) + inside - radius;
            // A centre on the outline gets half coverage, half a pixel inside gets full, half a
            // pixel outside none.
            Blend(px, py, color, 0.5f - distance);
        }
    }
}

void Picture::FillEllipse(float cx, float cy, float rx, float ry, const Color& color) {
    if (rx <= 0 || ry <= 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx))),
              x1 = std::min(image_.width, static_cast<int>(std::ceil(cx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry))),
              y1 = std::min(image_.height, static_cast<int>(std::ceil(cy + ry)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Scaled so the ellipse becomes the unit circle. The distance below is exact for a
            // circle but understated along the longer axis: with rx 40 and ry 10, 2 px inside the
            // long tip gives (0.95 - 1) * 10 = -0.5.
            const float nx = (px + 0.5f - cx) / rx, ny = (py + 0.5f - cy) / ry;
            // Distance in pixels, near enough for a one-pixel edge.
            const float distance = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
            Blend(px, py, color, 0.5f - distance);
        }
    }
}

// Loads the font if needed, so it can throw as DrawText does.
float Picture::MeasureText(std::string_view text, float fontSize) {
    return Font().MeasureWidth(text, fontSize);
}

void Picture::DrawText(std::string_view text, float fontSize, float cx, float baseline, const Color& color) {
    const GlyphAtlas& atlas = Font();
    // The window's cut of the distance field: sharp to one pixel at this size.
    const float edge = GlyphAtlas::EdgeValue / 255.0f;
    // The change in field value across one output pixel; doubling the font size halves it. The
    // lower bound keeps the later division from blowing up at huge sizes.
    const float pixel =
        std::max(GlyphAtlas::DistanceScale * GlyphAtlas::BakeSize / (fontSize * 255.0f), 1e-4f);
    std::vector<GlyphQuad> quads;
    const float left = cx - atlas.MeasureWidth(text, fontSize) * 0.5f;
    // The atlas lays out with y up from the bottom; this picture's rows run down from the top.
    atlas.Layout(text, fontSize, {left, static_cast<float>(image_.height) - baseline}, quads);
    const std::vector<std::uint8_t>& field = atlas.Pixels();
    // Bilinear lookup. Texel centres sit at half coordinates, so 10.75 texels becomes 10.25: texel
    // 10 weighs 0.75 and texel 11 0.25. At the last column or row the neighbour is the texel
    // itself.
    const auto sample = [&](float u, float v) {
        const float fx = std::clamp(u * atlas.Width() - 0.5f, 0.0f, atlas.Width() - 1.0f);
        const float fy = std::clamp(v * atlas.Height() - 0.5f, 0.0f, atlas.Height() - 1.0f);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const int jx = std::min(ix + 1, atlas.Width() - 1), jy = std::min(iy + 1, atlas.Height() - 1);
        const float tx = fx - ix, ty = fy - iy;
        const auto at = [&](int x, int y) {
            return field[static_cast<std::size_t>(y) * atlas.Width() + x] / 255.0f;
        };
        return (at(ix, iy) * (1 - tx) + at(jx, iy) * tx) * (1 - ty) +
               (at(ix, jy) * (1 - tx) + at(jx, jy) * tx) * ty;
    };
    for (const GlyphQuad& q : quads) {
        // Flips back to rows running down: in a picture 100 high, a quad from y 20 to 50 covers
        // rows 50 to 79, with v0 at its top.
        const float top = image_.height - q.y1, bottom = image_.height - q.y0;
        for (int py = std::max(0, static_cast<int>(std::floor(top)));
             py < std::min(image_.height, static_cast<int>(std::ceil(bottom))); ++py) {
            const float v = q.v0 + (q.v1 - q.v0) * ((py + 0.5f - top) / (bottom - top));
            for (int px = std::max(0, static_cast<int>(std::floor(q.x0)));
                 px < std::min(image_.width, static_cast<int>(std::ceil(q.x1))); ++px) {
                const float u = q.u0 + (q.u1 - q.u0) * ((px + 0.5f - q.x0) / (q.x1 - q.x0));
                Blend(px, py, color, (sample(u, v) - edge) / pixel + 0.5f);
            }
        }
    }
}

bool Picture::WritePng(const std::filesystem::path& file) const {
    return PngWriter::Write(file, image_);
}

}  // namespace Engine
