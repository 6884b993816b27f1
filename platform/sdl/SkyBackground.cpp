#include "platform/sdl/SkyBackground.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/engine/render/Mesh.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/ViewVolume.h"

namespace Engine {

namespace {

/// Whether the faces make one closed convex shape, wound alike: every face's plane has the whole shape
/// on one side, and every edge (corners compared by position: shapes split corners to give each face
/// its own normal) is crossed once each way. The faces of such a shape that turn towards a viewer cover
/// all of its outline, without a gap. Larger meshes are not looked at.
bool ClosedAndConvex(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    constexpr std::size_t most = 512;
    if (positions.size() < 4 || positions.size() > most || indices.size() < 12 || indices.size() > 3 * most ||
        indices.size() % 3 != 0)
        return false;
    for (const std::uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    // One id per distinct position.
    std::vector<std::uint32_t> id(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        id[i] = static_cast<std::uint32_t>(i);
        for (std::size_t j = 0; j < i; ++j) {
            if (positions[j] == positions[i]) {
                id[i] = id[j];
                break;
            }
        }
    }
    Vector3 centre = Vector3::Zero();
    for (const Vector3& p : positions) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(positions.size()));
    float size = 0;
    for (const Vector3& p : positions) size = std::max(size, (p - centre).Magnitude());
    const float tolerance = 1e-4f * size;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(indices.size());
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vector3 &a = positions[indices[t]], &b = positions[indices[t + 1]],
                      &c = positions[indices[t + 2]];
        const Vector3 cross = Vector3::Cross(b - a, c - a);
        const float area2 = cross.Magnitude();
        if (area2 <= tolerance * tolerance) return false;
        const Vector3 normal = cross * (1.0f / area2);
        // Outward: the centre lies behind every face, and so does every corner.
        if (Vector3::Dot(normal, centre - a) >= 0) return false;
        for (const Vector3& p : positions) {
            if (Vector3::Dot(normal, p - a) > tolerance) return false;
        }
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = id[indices[t + e]], to = id[indices[t + (e + 1) % 3]];
            if (from == to) return false;
            edges.emplace_back(from, to);
        }
    }
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
        return std::binary_search(edges.begin(), edges.end(), std::pair{e.second, e.first});
    });
}

/// Where the upright line at `x` crosses the outline of `points` (their convex hull), as the lowest and
/// highest `y` on it; lowest above highest when it misses. Every pair of points is tried: one that
/// straddles the line crosses it inside the hull, and the hull's own edges are among the pairs.
std::pair<float, float> CrossingAt(std::span<const Vector2> points, float x) {
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = points[i];
        if (p.x == x) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const Vector2 q = points[j];
            if ((p.x < x) == (q.x < x) || p.x == q.x) continue;
            const float y = p.y + (q.y - p.y) * ((x - p.x) / (q.x - p.x));
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    return {low, high};
}
}  // namespace

SkyBackground::SkyBackground() {
    glGenVertexArrays(1, &emptyVao_);
}

SkyBackground::~SkyBackground() {
    glDeleteVertexArrays(1, &emptyVao_);
}

void SkyBackground::Cover(SceneCache::Lit& lit, const Bounds& box, const ViewVolume& view, int width) {
    const CameraView& camera = view.Camera();
    // A shape of few corners, opaque, closed and convex, drawn whole: wherever its outline reaches
    // across the screen, every pixel is its own or that of something in front of it.
    constexpr std::size_t mostCorners = 64;
    if (lit.seeThrough || lit.faces.empty() || lit.vertices.size() > mostCorners) return;
    const Mesh* mesh = lit.mesh.get();
    if (lit.convexChecked != mesh) {
        lit.convexChecked = mesh;
        lit.convex = ClosedAndConvex(mesh->Vertices(), mesh->Indices());
    }
    const Vector3& scale = lit.pose.scale;
    if (!lit.convex || scale.x <= 0 || scale.y <= 0 || scale.z <= 0) return;
    // Not cut by the camera's clipping planes.
    const auto [nearest, farthest] = view.AlongView(box);
    if (nearest < camera.nearClip || farthest > camera.farClip) return;
    // Its corners that show, on the screen (-1 to 1 across and up). The faces that show of a closed
    // convex shape cover the outline of their own corners.
    screenCorners_.clear();
    float left = std::numeric_limits<float>::infinity(), right = -left;
    for (const MeshVertex& v : lit.vertices) {
        const Vector2 corner = view.OnScreen(Vector3(v.x, v.y, v.z));
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        screenCorners_.push_back(corner);
    }
    // Where it covers both upright lines a pixel beyond the screen's sides, it covers the rows between.
    // Most of a room's parts reach neither, and are done with before the crossings are looked for.
    const float beyond = 1.0f + 2.0f / static_cast<float>(width);
    if (left > -beyond || right < beyond) return;
    const auto [leftLow, leftHigh] = CrossingAt(screenCorners_, -beyond);
    const auto [rightLow, rightHigh] = CrossingAt(screenCorners_, beyond);
    const float low = std::max(leftLow, rightLow), high = std::min(leftHigh, rightHigh);
    if (low < high) covered_.emplace_back(low, high);
}

void SkyBackground::Draw(const GlShaders& shaders, const Color& bottom, const Color& top, int width,
                         int height, int x0, int y0, int x1, int y1) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // One colour is a clear: the driver fills memory without shading a fragment.
    const bool plain = bottom == top;
    if (plain) {
        glClearColor(bottom.r, bottom.g, bottom.b, 1);
    } else {
        glUseProgram(shaders.background);
        glUniform4f(shaders.backgroundBottom, bottom.r, bottom.g, bottom.b, 1);
        glUniform4f(shaders.backgroundTop, top.r, top.g, top.b, 1);
        glBindVertexArray(emptyVao_);
    }
    auto fill = [&](int left, int first, int right, int end) {
        if (left >= right || first >= end) return;
        glScissor(left, first, right - left, end - first);
        if (plain) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    };
    const auto [skipFirst, skipEnd] = RowsToLeaveOut(height);
    const bool whole = x0 <= 0 && y0 <= 0 && x1 >= width && y1 >= height;
    if (whole && skipFirst >= skipEnd) {
        if (plain) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    if (skipFirst < skipEnd) {
        // Only the rows above and below those the room covers.
        fill(x0, std::max(y0, 0), x1, std::min(y1, skipFirst));
        fill(x0, std::max(y0, skipEnd), x1, std::min(y1, height));
    } else {
        fill(x0, y0, x1, y1);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::pair<int, int> SkyBackground::RowsToLeaveOut(int height) {
    // The longest run of covered rows. Two shapes' spans join only where they overlap by two pixels,
    // so that every row kept out lies a pixel inside one of them: shapes that merely meet might leave
    // a row between them to the sky.
    rowsCovered_ = 0;
    if (covered_.empty()) return {0, 0};
    std::sort(covered_.begin(), covered_.end());
    const float pixel = 2.0f / static_cast<float>(height);
    float bestLow = 0, bestHigh = 0;
    float low = covered_.front().first, high = covered_.front().second;
    auto keep = [&] {
        if (high - low > bestHigh - bestLow) {
            bestLow = low;
            bestHigh = high;
        }
    };
    for (const auto& [nextLow, nextHigh] : covered_) {
        if (nextLow <= high - 2 * pixel) {
            high = std::max(high, nextHigh);
        } else {
            keep();
            low = nextLow;
            high = nextHigh;
        }
    }
    keep();
    // In pixels from the bottom: rows whose centres lie more than a pixel inside.
    const float h = static_cast<float>(height);
    const float from = (bestLow + 1) * 0.5f * h, to = (bestHigh + 1) * 0.5f * h;
    const int first = std::max(0, static_cast<int>(std::floor(from + 0.5f)) + 1);
    const int end = std::min(height, static_cast<int>(std::ceil(to - 1.5f)));
    rowsCovered_ = std::max(0, end - first);
    return {first, end};
}

}  // namespace Engine
