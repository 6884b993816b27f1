#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/sdl/GlVertexBuffers.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/UiVertex.h"

namespace Engine {

class GlShaders;

/// The UI of a frame: coloured rectangles, pictures and distance-field text in the order added, in pixels
/// (origin bottom left), drawn over the scene with a draw call for each run of either. Uploaded only when it
/// differs from the frame before's, into the next of a few buffers used in turn. A frame is `Clear`,
/// any number of `Add...` calls, `Upload`, `Draw`. Needs the renderer's GL context current from
/// construction to destruction.
class UiBatch {
public:
    /// With the font atlas to draw text with, or none (text is then not drawn).
    explicit UiBatch(std::unique_ptr<GlyphAtlas> atlas);
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    const GlyphAtlas* Atlas() const { return atlas_.get(); }

    void Clear() {
        ui_.clear();
        pictures_.clear();
    }
    /// The frame's UI so far.
    const std::vector<UiVertex>& Vertices() const { return ui_; }
    /// A filled rectangle.
    void AddRect(Vector2 min, Vector2 max, const Color& color);
    /// The same with corners rounded by `radius` (pixels; clamped to half the shorter side), its edge
    /// faded over one pixel so it never shows steps.
    void AddRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color);
    /// A picture (a GL texture, 0 for none) stretched over the rectangle, tinted by `color`. `serial`
    /// names the picture and is never given to another (GL reuses the names of deleted textures): a
    /// picture's vertices carry it, so another picture in the same place is a change of the UI.
    void AddPicture(Vector2 min, Vector2 max, unsigned texture, std::uint32_t serial, const Color& color);
    /// Text laid out in the rectangle, one line per '\n': `alignX`/`alignY` 0 left/bottom, 0.5 centre,
    /// 1 right/top, with a soft shadow.
    void AddText(std::string_view text, float fontSize, Vector2 min, Vector2 max, float alignX, float alignY,
                 const Color& color);
    /// Uploads the UI when it changed; the vertices uploaded.
    int Upload();
    /// Blends the UI over a screen of `width` x `height` pixels.
    void Draw(const GlShaders& shaders, int width, int height) const;

private:
    static constexpr std::size_t Ring = 3;
    /// A run of its triangles that are all text, all rectangles or all one picture.
    struct Run {
        std::uint32_t first, count;  // vertices
        bool text;
        unsigned picture;  // its texture; 0 for text and rectangles
    };
    void AddTextLine(std::string_view line, float fontSize, float x, float y, const Color& color);
    void PushVertex(float x, float y, const Color& c);
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  const Color& c, float scale, float offset);

    std::unique_ptr<GlyphAtlas> atlas_;
    unsigned atlasTexture_ = 0;
    std::vector<UiVertex> ui_;
    std::vector<UiVertex> uploaded_;  // what the current buffer holds
    // Pictures' serials and textures (a picture's vertices have a negative scale and the serial as
    // offset); those of the uploaded UI.
    std::vector<std::pair<float, unsigned>> pictures_, uploadedPictures_;
    std::vector<Run> runs_;  // of the uploaded UI
    std::array<GlVertexBuffers, Ring> buffers_;
    std::size_t turn_ = 0;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Vector2> outline_;
};

}  // namespace Engine
