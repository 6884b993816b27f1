#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/sdl/FrameImage.h"

namespace Engine {

class GlyphAtlas;

/// A picture drawn in memory, without a window or a GL context, so it comes out the same headless, under
/// node and in every browser: filled rounded rectangles, ellipses and one-line text in the UI's font
/// (its distance-field glyphs, cut at the outline as the window's text is). Coordinates are pixels from
/// the top left corner, y down. Main thread; the font loads on the first text and stays for the process.
class Picture {
public:
    /// A `width` x `height` picture filled with `background` (unit: px).
    Picture(int width, int height, const Color& background);
    ~Picture();
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    /// The pixels (RGBA, top row first), valid while the picture lives.
    const FrameImage& Image() const { return image_; }

    /// Blends a vertical gradient from `top` to `bottom` over the rows `y0` to `y1`.
    void FillGradient(float y0, float y1, const Color& top, const Color& bottom);
    /// Blends a rectangle with corners rounded by `radius`, edges smoothed over one pixel.
    void FillRoundedRect(float x, float y, float width, float height, float radius, const Color& color);
    /// Blends an ellipse centred at (`cx`, `cy`) with half axes `rx` and `ry`.
    void FillEllipse(float cx, float cy, float rx, float ry, const Color& color);
    /// Draws one line of UTF-8 text of `fontSize` px, centred on `cx`, its baseline at `baseline`. Throws
    /// std::runtime_error when the system has no UI font.
    void DrawText(std::string_view text, float fontSize, float cx, float baseline, const Color& color);
    /// The advance width of one line of text at `fontSize` (unit: px).
    static float MeasureText(std::string_view text, float fontSize);

    /// Writes the picture as a PNG file; false when the file cannot be written.
    bool WritePng(const std::filesystem::path& file) const;

private:
    void Blend(int x, int y, const Color& color, float coverage);
    static const GlyphAtlas& Font();

    FrameImage image_;
};

}  // namespace Engine
