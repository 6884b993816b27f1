#pragma once

#include <limits>

namespace Engine {

/// Keeps the window's depth buffer between frames where the driver does (Mesa's software renderer keeps
/// it; the GL specifications leave it undefined after a swap, and a graphics chip clears it faster than
/// it could keep it). Each frame that keeps depth is depth tested in a slice of the depth range nearer
/// the camera than the frame before, and the buffer is cleared only when the range is used up: a clear
/// costs the software renderer about a tenth of a frame. Needs the renderer's GL context current.
class DepthSlices {
public:
    /// Along the view from the camera, how far what a frame depth tests reaches; unknown for a frame
    /// whose meshes were not looked at beforehand.
    struct Reach {
        bool known = false;
        float nearest = std::numeric_limits<float>::infinity();  // none yet while nearest > farthest
        float farthest = -std::numeric_limits<float>::infinity();
    };

    DepthSlices() = default;
    ~DepthSlices();
    DepthSlices(const DepthSlices&) = delete;
    DepthSlices& operator=(const DepthSlices&) = delete;

    /// Whether frames keep depth (off by default).
    void Keep(bool keep) { keep_ = keep; }
    /// The buffer was drawn into by other code: the next frame that keeps depth clears it first.
    void Forget();
    /// Frames whose depth buffer was cleared.
    int Clears() const { return clears_; }
    /// Clears the depth buffer of a `width` x `height` window if the frame needs it and answers the
    /// depth offset for the frame's tested meshes: a point `d` along the view from the camera goes to
    /// depth `depthScale * d + offset` (0 near, 1 far); `wholeOffset` is that of the whole range.
    /// The depth mask must be on.
    float Prepare(const Reach& reach, float nearPlane, float farPlane, float depthScale, float wholeOffset,
                  int width, int height);

private:
    bool keep_ = false;
    int clears_ = 0;
    /// The nearest depth value (0 near, 1 far) any frame since the last clear may have left in the
    /// buffer; below 0 when the next frame must clear it.
    float floor_ = -1;
    int width_ = 0, height_ = 0;
};

}  // namespace Engine
