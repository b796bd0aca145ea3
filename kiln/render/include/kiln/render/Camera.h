#pragma once
/// `Camera`: draws the scene as seen from its object, looking along the object's +z with +y up
/// and +x on the right of the picture. Cameras draw in increasing `depth`, each into its
/// viewport; a later camera draws over an earlier one. The conversions below are pure math on
/// the camera's pose, its settings and the `Screen` size, so they work the same headless.
///
/// Screen points are pixels from the bottom-left corner; their z is the distance in world units
/// in front of the camera along its forward axis. Viewport points are the same with x and y as
/// 0..1 across the camera's viewport.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/render/Rect.h"

#include <vector>

namespace kiln {

/// What a camera clears before it draws.
enum class CameraClear { Color, Depth, Nothing };

/// A half line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    KILN_OBJECT(Camera, Component)
public:
    float fieldOfView = 60;  ///< vertical angle of view, degrees (perspective)
    float nearClipPlane = 0.3f;  ///< world units in front of the camera
    float farClipPlane = 1000;  ///< world units in front of the camera
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view's height in world units (orthographic)
    CameraClear clearFlags = CameraClear::Color;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// With a colour clear: the top of the picture, fading down to `backgroundColor` at the
    /// bottom (a sky gradient). Alpha 0: a plain background.
    Color skyColor{0, 0, 0, 0};
    float depth = 0;  ///< draw order among cameras, lowest first
    Rect viewport{0, 0, 1, 1};  ///< part of the screen drawn into, 0..1 of its size
    std::int32_t cullingMask = -1;  ///< bit n set: objects on layer n are drawn
    bool main = false;  ///< this is the scene's main camera (`Camera::Main`)

    void Reflect(FieldVisitor& v) override;

    /// The first active, enabled camera marked `main`, in creation order; nullptr when none.
    static Camera* Main(const World& world);
    /// Every active, enabled camera, in drawing order (depth, then creation order).
    static std::vector<Camera*> AllInDrawOrder(const World& world);

    /// The viewport in pixels of the current `Screen` size.
    Rect PixelRect() const;
    /// Width / height of the pixel rectangle.
    float Aspect() const;

    /// World to view space: the camera at the origin looking along +z, +x right, +y up.
    Mat4 ViewMatrix() const;
    /// View space to clip space (OpenGL's −1..1 depth range).
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewportPoint) const;
    /// The ray from the camera through a screen point (from the near plane for orthographic).
    Ray ScreenPointToRay(Vec2 screen) const;

    /// Whether objects on `layer` are drawn by this camera.
    bool SeesLayer(int layer) const { return (static_cast<std::uint32_t>(cullingMask) >> layer) & 1u; }
};

}  // namespace kiln

KILN_ENUM(kiln::CameraClear, "Color", "Depth", "Nothing")
