#pragma once

#include <array>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Engine {

/// An orthographic camera looking along its object's forward axis (+z), with y up on screen. The
/// visible box is `OrthographicSize` above and below the camera's position and that times the screen's
/// aspect ratio to each side; scale does not affect the view.
///
/// Screen points are in pixels from the bottom-left corner, with z the distance in front of the camera
/// along its forward axis (unit: world units). Viewport points run from (0, 0) to (1, 1).
class Camera final : public Component {
public:
    struct Settings {
        /// Half the visible height (unit: world units); above 0.
        float orthographicSize = 5.0f;
        /// What the screen is cleared to before drawing (with a gradient: its colour at the bottom).
        Color backgroundColor = Color::FromBytes(49, 77, 121);
        /// How far the top of the screen goes from the background colour towards white, 0 to 1: at 0 the
        /// screen is cleared to the colour alone; above it, it is filled with a vertical gradient from the
        /// colour at the bottom to that mix at the top.
        float backgroundGradient = 0.0f;
        /// Nearest and furthest distance drawn in front of the camera (unit: world units).
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
        /// Cameras draw in increasing depth; the main camera is the enabled one of lowest depth.
        float depth = 0.0f;
    };

    Camera() = default;
    explicit Camera(const Settings& settings) : settings_(settings) {}
    Camera(const Camera&) = default;

    /// The active, enabled camera of lowest depth (first enabled on a tie), or null.
    static Camera* Main();

    float OrthographicSize() const { return settings_.orthographicSize; }
    /// A size of 0 or less throws std::invalid_argument.
    void SetOrthographicSize(float size);
    const Color& BackgroundColor() const { return settings_.backgroundColor; }
    void SetBackgroundColor(const Color& color) { settings_.backgroundColor = color; }
    float BackgroundGradient() const { return settings_.backgroundGradient; }
    /// Outside 0 to 1 (or not a number) throws std::invalid_argument.
    void SetBackgroundGradient(float towardsWhite);
    float NearClipPlane() const { return settings_.nearClipPlane; }
    float FarClipPlane() const { return settings_.farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    float Depth() const { return settings_.depth; }
    void SetDepth(float depth) { settings_.depth = depth; }

    /// World point to pixels on a screen of `width` x `height` pixels.
    Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;
    /// Pixels (z: distance in front) to the world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen, float width, float height) const;
    /// World point to viewport coordinates for a screen of the given aspect ratio (width / height).
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport, float aspect) const;

    /// World to clip space for GL, column-major: x and y to -1..1 across the view, distance from the near
    /// to the far plane to -1..1.
    std::array<float, 16> ViewProjectionMatrix(float aspect) const;

    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Settings settings_;
};

}  // namespace Engine
