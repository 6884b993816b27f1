#include "platform/sdl/DepthSlices.h"

#include <GLES3/gl3.h>

namespace Engine {

namespace {

/// The slices whose frame the depth buffer holds; any other must clear it before it keeps depth.
const DepthSlices* owner = nullptr;

}  // namespace

DepthSlices::~DepthSlices() {
    // Slices made later at the same address must not take the buffer for their own.
    if (owner == this) owner = nullptr;
}

void DepthSlices::Forget() {
    if (owner == this) owner = nullptr;
}

float DepthSlices::Prepare(const Reach& reach, float nearPlane, float farPlane, float depthScale,
                           float wholeOffset, int width, int height) {
    float depthOffset = wholeOffset;
    if (keep_ && reach.known && reach.nearest > reach.farthest) {
        // Nothing is depth tested: what the buffer holds stays as it is, and whose it is.
    } else if (keep_ && reach.known && reach.nearest >= nearPlane && reach.farthest <= farPlane) {
        // This frame's depths go just in front of everything the buffer holds, at the same precision
        // as a whole-range frame's; a gap of 256 steps of the 24-bit buffer keeps the rounding of the
        // two frames' depths apart. Nothing depth tested reaches beyond the camera's clipping planes,
        // so none of it is clipped by the moved range either; the backdrop drawn without the test keeps
        // the whole range's depths.
        constexpr float gap = 1.0f / 65536;
        const float slice = (reach.farthest - reach.nearest) * depthScale + gap;
        if (owner != this || width != width_ || height != height_ || floor_ < slice) {
            glClear(GL_DEPTH_BUFFER_BIT);
            ++clears_;
            floor_ = 1.0f;
        }
        floor_ -= slice;
        depthOffset = floor_ - reach.nearest * depthScale;
        owner = this;
        width_ = width;
        height_ = height;
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        ++clears_;
        floor_ = -1.0f;  // whole-range depths: the next frame that keeps depth clears first
        owner = this;
    }
    return depthOffset;
}

}  // namespace Engine
