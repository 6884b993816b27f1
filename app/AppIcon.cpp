#include "app/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct Rgb {
    int r, g, b;
};

/// A rounded rectangle (corner radius `radius`, capped at half its shorter side) or, with `ellipse`, the
/// ellipse inside the rectangle. Coordinates are shares of the icon's side, y down.
struct Shape {
    float x0, y0, x1, y1;
    float radius;
    bool ellipse;
    Rgb color;
};

constexpr Rgb Bun{214, 150, 72};
constexpr Rgb Seed{250, 240, 210};

// Bottom to top of the drawing: later shapes cover earlier ones.
constexpr std::array<Shape, 13> Shapes{{
    {0.04f, 0.04f, 0.96f, 0.96f, 0.20f, false, {92, 164, 196}},     // the tile, the game's sky
    {0.10f, 0.80f, 0.90f, 0.87f, 0.035f, false, {238, 242, 246}},   // plate
    {0.18f, 0.68f, 0.82f, 0.80f, 0.05f, false, Bun},                // bottom bun
    {0.18f, 0.21f, 0.82f, 0.59f, 0.0f, true, Bun},                  // top bun (its lower half is hidden)
    {0.16f, 0.585f, 0.84f, 0.69f, 0.05f, false, {110, 62, 38}},     // patty
    {0.14f, 0.545f, 0.86f, 0.595f, 0.015f, false, {250, 196, 40}},  // cheese
    {0.19f, 0.50f, 0.81f, 0.55f, 0.025f, false, {214, 48, 40}},     // tomato
    {0.13f, 0.455f, 0.87f, 0.51f, 0.0275f, false, {98, 178, 64}},   // lettuce
    {0.335f, 0.29f, 0.385f, 0.315f, 0.0125f, false, Seed},          // sesame seeds
    {0.475f, 0.26f, 0.525f, 0.285f, 0.0125f, false, Seed},
    {0.615f, 0.29f, 0.665f, 0.315f, 0.0125f, false, Seed},
    {0.405f, 0.355f, 0.455f, 0.38f, 0.0125f, false, Seed},
    {0.545f, 0.355f, 0.595f, 0.38f, 0.0125f, false, Seed},
}};

bool Inside(const Shape& s, float x, float y) {
    const float cx = (s.x0 + s.x1) * 0.5f, cy = (s.y0 + s.y1) * 0.5f;
    const float hx = (s.x1 - s.x0) * 0.5f, hy = (s.y1 - s.y0) * 0.5f;
    const float dx = std::abs(x - cx), dy = std::abs(y - cy);
    if (s.ellipse) return (dx * dx) / (hx * hx) + (dy * dy) / (hy * hy) <= 1.0f;
    const float r = std::min({s.radius, hx, hy});
    const float qx = dx - (hx - r), qy = dy - (hy - r);
    if (qx <= 0.0f || qy <= 0.0f) return dx <= hx && dy <= hy;
    return qx * qx + qy * qy <= r * r;
}

}  // namespace

Engine::FrameImage AppIcon::Paint(int size) {
    Engine::FrameImage image;
    if (size <= 0) return image;
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    constexpr int Samples = 4;
    // The window's icon is painted on the way to the first frame: only the shapes that reach a pixel are
    // sampled, and a pixel wholly inside the topmost of them (all four corners in: the shapes are convex)
    // takes its colour without sampling. Both give exactly what sampling every shape would.
    std::array<std::size_t, Shapes.size()> near{};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x0 = static_cast<float>(px) / size, x1 = static_cast<float>(px + 1) / size;
            const float y0 = static_cast<float>(py) / size, y1 = static_cast<float>(py + 1) / size;
            std::size_t count = 0;
            for (std::size_t i = Shapes.size(); i-- > 0;) {
                const Shape& s = Shapes[i];
                if (s.x1 >= x0 && s.x0 <= x1 && s.y1 >= y0 && s.y0 <= y1) near[count++] = i;
            }
            if (count == 0) continue;
            const std::size_t at = (static_cast<std::size_t>(py) * size + px) * 4;
            const Shape& top = Shapes[near[0]];
            if (Inside(top, x0, y0) && Inside(top, x1, y0) && Inside(top, x0, y1) && Inside(top, x1, y1)) {
                image.rgba[at] = static_cast<std::uint8_t>(top.color.r);
                image.rgba[at + 1] = static_cast<std::uint8_t>(top.color.g);
                image.rgba[at + 2] = static_cast<std::uint8_t>(top.color.b);
                image.rgba[at + 3] = 255;
                continue;
            }
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const float x = (px + (sx + 0.5f) / Samples) / size;
                    const float y = (py + (sy + 0.5f) / Samples) / size;
                    for (std::size_t k = 0; k < count; ++k) {
                        const Shape& shape = Shapes[near[k]];
                        if (!Inside(shape, x, y)) continue;
                        r += shape.color.r;
                        g += shape.color.g;
                        b += shape.color.b;
                        a += 1.0f;
                        break;
                    }
                }
            }
            if (a > 0.0f) {
                // Colour averaged over the covered samples only, so the rim does not darken.
                image.rgba[at] = static_cast<std::uint8_t>(std::lround(r / a));
                image.rgba[at + 1] = static_cast<std::uint8_t>(std::lround(g / a));
                image.rgba[at + 2] = static_cast<std::uint8_t>(std::lround(b / a));
                image.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * a / (Samples * Samples)));
            }
        }
    }
    return image;
}

std::string AppIcon::Svg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "  <title>Tall Order</title>\n";
    char line[256];
    for (const Shape& s : Shapes) {
        const float x = s.x0 * 256, y = s.y0 * 256, w = (s.x1 - s.x0) * 256, h = (s.y1 - s.y0) * 256;
        char fill[16];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", s.color.r, s.color.g, s.color.b);
        if (s.ellipse) {
            std::snprintf(line, sizeof line,
                          "  <ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\"/>\n", x + w / 2,
                          y + h / 2, w / 2, h / 2, fill);
        } else {
            const float r = std::min({s.radius * 256, w / 2, h / 2});
            std::snprintf(line, sizeof line,
                          "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n", x,
                          y, w, h, r, fill);
        }
        svg += line;
    }
    svg += "</svg>\n";
    return svg;
}
