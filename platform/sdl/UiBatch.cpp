#include "platform/sdl/UiBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl/GlShaders.h"
#include "platform/sdl/VertexColor.h"

namespace Engine {

UiBatch::UiBatch(std::unique_ptr<GlyphAtlas> atlas) : atlas_(std::move(atlas)) {
    for (GlVertexBuffers& buffers : buffers_) buffers.Make(GlVertexBuffers::Layout::Ui);
    if (!atlas_) return;
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->Width(), atlas_->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiBatch::~UiBatch() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

void UiBatch::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       const Color& c, float scale, float offset) {
    const auto color = VertexColor(c.r, c.g, c.b, c.a);
    const UiVertex a{x0, y0, u0, v1, color, scale, offset};
    const UiVertex b{x1, y0, u1, v1, color, scale, offset};
    const UiVertex d{x1, y1, u1, v0, color, scale, offset};
    const UiVertex e{x0, y1, u0, v0, color, scale, offset};
    ui_.insert(ui_.end(), {a, b, d, a, d, e});
}

void UiBatch::AddRect(Vector2 min, Vector2 max, const Color& color) {
    if (color.a <= 0.0f) return;
    PushQuad(min.x, min.y, max.x, max.y, 0, 0, 0, 0, color, 0.0f, 1.0f);
}

void UiBatch::AddPicture(Vector2 min, Vector2 max, unsigned texture, std::uint32_t serial,
                         const Color& color) {
    if (color.a <= 0.0f) return;
    if (texture == 0) {
        AddRect(min, max, color);
        return;
    }
    const auto key = static_cast<float>(serial);
    PushQuad(min.x, min.y, max.x, max.y, 0, 0, 1, 1, color, -1.0f, key);
    if (std::find(pictures_.begin(), pictures_.end(), std::make_pair(key, texture)) == pictures_.end())
        pictures_.emplace_back(key, texture);
}

void UiBatch::PushVertex(float x, float y, const Color& c) {
    ui_.push_back({x, y, 0, 0, VertexColor(c.r, c.g, c.b, c.a), 0.0f, 1.0f});
}

void UiBatch::AddRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color) {
    if (color.a <= 0.0f) return;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
    if (r < 1.0f) {
        AddRect(min, max, color);
        return;
    }
    // The outline half a pixel inside the edge, corner by corner counter-clockwise. The fill is a fan at
    // each corner over its arc and five rectangles between the corners' centres and the straight edges:
    // a software rasteriser shades every 4x4 block a triangle touches, so one fan from the middle, all
    // long thin wedges meeting there, shaded the middle many times over. A strip out to half a pixel
    // outside the outline fades to nothing (the edge's antialiasing).
    constexpr int steps = 6;
    const float inset = r - 0.5f;
    const Vector2 centres[4] = {
        {max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    outline_.clear();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= steps; ++i) {
            const float a =
                0.5f * 3.14159265f * (static_cast<float>(k) - 1.0f + static_cast<float>(i) / steps);
            outline_.push_back({std::cos(a), std::sin(a)});
        }
    }
    const Color clear{color.r, color.g, color.b, 0.0f};
    const std::size_t n = outline_.size();
    auto inner = [&](std::size_t i) { return centres[i / (steps + 1)] + outline_[i] * inset; };
    auto triangle = [&](Vector2 a, Vector2 b, Vector2 c) {
        PushVertex(a.x, a.y, color);
        PushVertex(b.x, b.y, color);
        PushVertex(c.x, c.y, color);
    };
    auto quad = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = k * (steps + 1); i < (k + 1) * (steps + 1) - 1; ++i)
            triangle(centres[k], inner(i), inner(i + 1));
    }
    // The corners' first and last inner points, where the straight edges start and end.
    auto first = [&](std::size_t k) { return inner(k * (steps + 1)); };
    auto last = [&](std::size_t k) { return inner(k * (steps + 1) + steps); };
    quad(centres[3], centres[0], centres[1], centres[2]);
    quad(last(3), first(0), centres[0], centres[3]);  // bottom
    quad(centres[0], last(0), first(1), centres[1]);  // right
    quad(centres[2], centres[1], last(1), first(2));  // top
    quad(first(3), centres[3], centres[2], last(2));  // left
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 ci = centres[i / (steps + 1)], cj = centres[j / (steps + 1)];
        const Vector2 a = inner(i), b = inner(j);
        const Vector2 ao = ci + outline_[i] * (r + 0.5f), bo = cj + outline_[j] * (r + 0.5f);
        PushVertex(a.x, a.y, color);
        PushVertex(ao.x, ao.y, clear);
        PushVertex(bo.x, bo.y, clear);
        PushVertex(a.x, a.y, color);
        PushVertex(bo.x, bo.y, clear);
        PushVertex(b.x, b.y, color);
    }
}

void UiBatch::AddText(std::string_view text, float fontSize, Vector2 min, Vector2 max, float alignX,
                      float alignY, const Color& color) {
    if (!atlas_ || text.empty() || fontSize <= 0 || color.a <= 0.0f) return;
    const float lineHeight = atlas_->LineHeight(fontSize);
    // Centre the cap height of each line: digits and capitals then sit where a designer expects.
    const float capHeight = atlas_->Ascent(fontSize) * 0.72f;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float blockHeight = capHeight + (lines - 1) * lineHeight;
    float baseline = min.y + (max.y - min.y - blockHeight) * alignY + blockHeight - capHeight;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const float x = min.x + (max.x - min.x - atlas_->MeasureWidth(line, fontSize)) * alignX;
        AddTextLine(line, fontSize, x, baseline, color);
        baseline -= lineHeight;
        start = end + 1;
    }
}

void UiBatch::AddTextLine(std::string_view line, float fontSize, float x, float y, const Color& color) {
    const float offset = std::max(1.0f, fontSize * 0.04f);
    const Color shadow{0.15f, 0.08f, 0.02f, color.a * 0.45f};
    // Coverage ramps over the distance field (0..1 texel values): the outline sharp to one screen pixel,
    // whose width in field units shrinks as the glyphs grow; the shadow fades in over a quarter of the
    // field below the outline. Each quad is cut to the field its ramp reads, plus half a pixel.
    const float edge = GlyphAtlas::EdgeValue / 255.0f;
    const float pixel =
        std::max(GlyphAtlas::DistanceScale * GlyphAtlas::BakeSize / (fontSize * 255.0f), 1e-4f);
    const float shadowScale = 4.0f;
    const auto toPixels = [](float field) { return field * 255.0f / GlyphAtlas::DistanceScale; };  // baked px
    glyphs_.clear();
    atlas_->Layout(line, fontSize, {x + offset, y - offset}, glyphs_, toPixels(1.0f / shadowScale) + 0.5f);
    for (const GlyphQuad& q : glyphs_) {
        PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, shadow, shadowScale,
                 1.0f - edge * shadowScale);
    }
    glyphs_.clear();
    atlas_->Layout(line, fontSize, {x, y}, glyphs_, toPixels(0.5f * pixel) + 0.5f);
    for (const GlyphQuad& q : glyphs_) {
        PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, 1.0f / pixel, 0.5f - edge / pixel);
    }
}

int UiBatch::Upload() {
    // Most frames show the UI of the frame before.
    if (ui_.empty() || (ui_ == uploaded_ && pictures_ == uploadedPictures_)) return 0;
    turn_ = (turn_ + 1) % Ring;
    buffers_[turn_].UploadVertices(ui_.data(), ui_.size() * sizeof(UiVertex));
    uploaded_.assign(ui_.begin(), ui_.end());
    uploadedPictures_.assign(pictures_.begin(), pictures_.end());
    // Runs of text, of rectangles and of each picture, each drawn by its own program in the order added.
    runs_.clear();
    for (std::size_t i = 0; i < ui_.size(); i += 3) {
        const bool picture = ui_[i].scale < 0.0f;
        const bool text = ui_[i].scale > 0.0f;
        unsigned texture = 0;
        for (const auto& [key, name] : pictures_) {
            if (picture && key == ui_[i].offset) texture = name;
        }
        if (runs_.empty() || runs_.back().text != text || runs_.back().picture != texture)
            runs_.push_back({static_cast<std::uint32_t>(i), 0, text, texture});
        runs_.back().count += 3;
    }
    return static_cast<int>(ui_.size());
}

void UiBatch::Draw(const GlShaders& shaders, int width, int height) const {
    if (ui_.empty()) return;
    buffers_[turn_].Bind();
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    glUseProgram(shaders.uiSolid);
    glUniform2f(shaders.uiSolidScreen, w, h);
    if (!uploadedPictures_.empty()) {
        glUseProgram(shaders.uiPicture);
        glUniform2f(shaders.uiPictureScreen, w, h);
        glUniform1i(shaders.uiPictureTexture, 0);
    }
    glUseProgram(shaders.ui);
    glUniform2f(shaders.uiScreen, w, h);
    glUniform1i(shaders.uiAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool atlasBound = true;
    for (const Run& run : runs_) {
        if (run.picture) {
            glBindTexture(GL_TEXTURE_2D, run.picture);
            atlasBound = false;
        } else if (run.text && !atlasBound) {
            glBindTexture(GL_TEXTURE_2D, atlasTexture_);
            atlasBound = true;
        }
        glUseProgram(run.picture ? shaders.uiPicture : run.text ? shaders.ui : shaders.uiSolid);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
}

}  // namespace Engine
