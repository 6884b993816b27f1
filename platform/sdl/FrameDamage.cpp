/*
 * Works out which pixels to redraw by comparing this frame's meshes and UI vertices with the
 * previous frame's. Begin sets the screen size that the pixel rectangles depend on, the Add calls
 * fill the current lists, and Redraw compares them, joins in the damage of earlier frames that the
 * back buffer missed, then swaps the current lists into the last ones. Redraw therefore runs once
 * per frame, after everything was added.
 */
#include "platform/sdl/FrameDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/ViewVolume.h"

namespace Engine {

namespace {

// A camera field that alters the painted picture must be compared here, or pixels painted with its
// old value stay on screen.
bool SameView(const CameraView& a, const CameraView& b) {
    return a.position == b.position && a.rotation == b.rotation && a.orthographicSize == b.orthographicSize &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.background == b.background &&
           a.backgroundGradient == b.backgroundGradient;
}

}  // namespace

void FrameDamage::Rect::Add(const Rect& other) {
    if (other.Empty()) return;
    // Joining with an empty rectangle's corners would stretch the result: {0, 0, 0, 0} would pull
    // it to the bottom left of the screen.
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

void FrameDamage::Begin(const CameraView& camera, int width, int height) {
    camera_ = camera;
    width_ = width;
    height_ = height;
    drawn_.clear();
    ui_.clear();
    damage_ = {};
    whole_ = known_ == 0 || width != lastWidth_ || height != lastHeight_ || !SameView(camera, lastCamera_);
}

FrameDamage::Rect FrameDamage::Around(float x0, float y0, float x1, float y1) const {
    // Two pixels of margin: a triangle's edge pixels, and multisampled edges, reach past the vertices'
    // own pixel by less than that.
    constexpr float margin = 2.0f;
    auto clamp = [](float v, int most) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most)));
    };
    // With x from 10.3 to 20.6 this gives 8 to 23. A box wholly off screen collapses onto the
    // border, so it is empty and adds no damage.
    return {clamp(std::floor(x0 - margin), width_), clamp(std::floor(y0 - margin), height_),
            clamp(std::ceil(x1 + margin), width_), clamp(std::ceil(y1 + margin), height_)};
}

void FrameDamage::AddMesh(std::uint64_t key, const Bounds& box, const ViewVolume& view) {
    const auto [low, high] = view.OnScreen(box);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    drawn_.push_back({key, Around((low.x + 1) * 0.5f * w, (low.y + 1) * 0.5f * h, (high.x + 1) * 0.5f * w,
                                  (high.y + 1) * 0.5f * h)});
}

void FrameDamage::AddUi(const std::vector<UiVertex>& ui) {
    ui_.assign(ui.begin(), ui.end());
}

void FrameDamage::CompareMeshes() {
    sorted_.clear();
    for (const Drawn& d : drawn_) sorted_.push_back(d.key);
    std::sort(sorted_.begin(), sorted_.end());
    auto in = [](const std::vector<std::uint64_t>& keys, std::uint64_t key) {
        return std::binary_search(keys.begin(), keys.end(), key);
    };
    for (const Drawn& d : drawn_) {
        if (!in(lastSorted_, d.key)) damage_.Add(d.rect);
    }
    for (const Drawn& d : lastDrawn_) {
        if (!in(sorted_, d.key)) damage_.Add(d.rect);
    }
    // The meshes in both frames, in the order drawn: up to the first that differs, every pixel they
    // alone touch was painted in the same order. From there on, where they are is redrawn.
    std::size_t i = 0, j = 0;
    bool changed = false;
    while (true) {
        while (i < drawn_.size() && !in(lastSorted_, drawn_[i].key)) ++i;
        while (j < lastDrawn_.size() && !in(sorted_, lastDrawn_[j].key)) ++j;
        if (i == drawn_.size() || j == lastDrawn_.size()) break;
        // Once set, this stays set: for A B C after A C B, the second pair differs, so B and C are
        // damaged and A is not.
        changed = changed || drawn_[i].key != lastDrawn_[j].key;
        if (changed) {
            damage_.Add(drawn_[i].rect);
            damage_.Add(lastDrawn_[j].rect);
        }
        ++i;
        ++j;
    }
}

void FrameDamage::CompareUi() {
    auto bounds = [&](const UiVertex* v, std::size_t count) {
        float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
        for (std::size_t k = 1; k < count; ++k) {
            x0 = std::min(x0, v[k].x);
            y0 = std::min(y0, v[k].y);
            x1 = std::max(x1, v[k].x);
            y1 = std::max(y1, v[k].y);
        }
        damage_.Add(Around(x0, y0, x1, y1));
    };
    // With another vertex count, the triangles after an insertion no longer pair up by index, so
    // all of the old and new UI is damaged.
    if (ui_.size() != lastUi_.size()) {
        if (!ui_.empty()) bounds(ui_.data(), ui_.size());
        if (!lastUi_.empty()) bounds(lastUi_.data(), lastUi_.size());
        return;
    }
    for (std::size_t t = 0; t + 2 < ui_.size(); t += 3) {
        if (ui_[t] == lastUi_[t] && ui_[t + 1] == lastUi_[t + 1] && ui_[t + 2] == lastUi_[t + 2]) continue;
        bounds(&ui_[t], 3);
        bounds(&lastUi_[t], 3);
    }
}

FrameDamage::Rect FrameDamage::Redraw(int age) {
    if (!whole_) {
        CompareMeshes();
        CompareUi();
    }
    const Rect now = whole_ ? Whole() : damage_;
    for (int i = History - 1; i > 0; --i) history_[i] = history_[i - 1];
    history_[0] = now;
    known_ = std::min(known_ + 1, History);
    Rect redraw = now;
    // With age 3, the buffer lacks this frame's damage and that of the two before it, history_[1]
    // and history_[2]. An age beyond the remembered frames leaves the gap unknown.
    if (age <= 0 || age > known_) {
        redraw = Whole();
    } else {
        for (int i = 1; i < age; ++i) redraw.Add(history_[i]);
    }
    lastCamera_ = camera_;
    lastWidth_ = width_;
    lastHeight_ = height_;
    drawn_.swap(lastDrawn_);
    ui_.swap(lastUi_);
    // CompareMeshes was skipped, so the sorted keys are built here, from this frame's meshes,
    // already swapped into lastDrawn_. The next frame's binary searches need them.
    if (whole_) {
        sorted_.clear();
        for (const Drawn& d : lastDrawn_) sorted_.push_back(d.key);
        std::sort(sorted_.begin(), sorted_.end());
    }
    sorted_.swap(lastSorted_);
    return redraw;
}

}  // namespace Engine
