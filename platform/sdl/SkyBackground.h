#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/render/Bounds.h"
#include "platform/sdl/SceneCache.h"

namespace Engine {

class GlShaders;
class ViewVolume;

/// What is shown where no mesh is drawn: the camera's background colour cleared, or one triangle over
/// the whole screen with a vertical gradient, drawn first, without the depth test, and either left out of the
/// rows of the screen that the backdrop's closed convex shapes (boxes) cover from side to side: a software
/// rasteriser shades each pixel it fills, however soon it is painted over. A frame is `Clear`, any number of
/// `Cover` calls, `Draw`. Needs the renderer's GL context current from construction to destruction.
class SkyBackground {
public:
    SkyBackground();
    ~SkyBackground();
    SkyBackground(const SkyBackground&) = delete;
    SkyBackground& operator=(const SkyBackground&) = delete;

    /// Starts a frame: no row is known to be covered.
    void Clear() { covered_.clear(); }
    /// Notes the rows of the screen (`width` pixels across) that the backdrop mesh `lit`, lit this
    /// frame, with world box `box`, is sure to cover.
    void Cover(SceneCache::Lit& lit, const Bounds& box, const ViewVolume& view, int width);
    /// Fills a screen of `width` x `height` pixels but for the rows noted, inside the rectangle
    /// [x0, x1) x [y0, y1) of it: cleared to `bottom` when `top` is the same colour, else a gradient from
    /// `bottom` to `top`. Leaves the scissor test off.
    void Draw(const GlShaders& shaders, const Color& bottom, const Color& top, int width, int height, int x0,
              int y0, int x1, int y1);
    /// Rows of the screen the last `Draw` left out.
    int RowsCovered() const { return rowsCovered_; }

private:
    /// The rows (first, one past the last) the background need not be drawn in: every pixel there is
    /// covered by a shape noted by `Cover`.
    std::pair<int, int> RowsToLeaveOut(int height);

    unsigned emptyVao_ = 0;
    std::vector<std::pair<float, float>> covered_;  // rows (-1 bottom to 1 top) backdrop shapes cover
    std::vector<Vector2> screenCorners_;
    int rowsCovered_ = 0;
};

}  // namespace Engine
