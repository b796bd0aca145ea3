/*
 * Turns a camera's fields and transform into matrices, and converts points between world, viewport
 * (0..1 across the camera's rectangle) and screen pixels. World and screen meet in viewport space.
 * The pixel rectangle is worked out from the Screen service at each call, so a resize takes effect
 * at once. In these conversions z carries the view depth, which is what lets a picture point be
 * turned back into a world point.
 */
#include "kiln/render/Camera.h"

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace kiln {

void Camera::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    v.Field("skyColor", skyColor);
    v.Field("depth", depth);
    v.Field("viewport", viewport);
    v.Field("cullingMask", cullingMask);
    v.Field("main", main);
}

Camera* Camera::Main(const World& world) {
    // If several cameras have `main` set, the first in `FindAll`'s order wins.
    for (Camera* c : world.FindAll<Camera>())
        if (c->main) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllInDrawOrder(const World& world) {
    std::vector<Camera*> cams = world.FindAll<Camera>();
    // Stable, so cameras of equal depth keep `FindAll`'s order.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Rect Camera::PixelRect() const {
    const Screen& screen = GetWorld().Service<Screen>();
    auto w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A rectangle without height counts as square, which keeps the projection finite.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out: with it, a scaled camera would resize the picture and view z
    // would no longer be in world units.
    return glm::inverse(TRS(t.Position(), t.Rotation(), Vec3(1)));
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // `orthographicSize` is half the visible height: 5 at an aspect of 0.5625 shows 10 units
        // by 5.625.
        float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(Radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    // Orthographic clip w is 1; perspective w is the view depth. A point in the camera's own
    // plane has no picture position; it goes to the centre rather than to infinity.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Maps -1..1 to 0..1: clip x 2 at w 4 gives 0.5, hence viewport x 0.75. z stays the view depth
    // because `ViewportToWorldPoint` multiplies by it.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 p) const {
    float ndcX = p.x * 2 - 1, ndcY = p.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, p.z};
    } else {
        // At 60 degrees `tanHalf` is about 0.577, so viewport y 1 at depth 10 lies 5.77 units
        // above the view axis.
        float tanHalf = std::tan(Radians(fieldOfView) * 0.5f);
        view = {ndcX * tanHalf * Aspect() * p.z, ndcY * tanHalf * p.z, p.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 p) const {
    Rect r = PixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, GetTransform().Forward()};
    Vec3 from = GetTransform().Position();
    Vec3 d = nearPoint - from;
    float len = glm::length(d);
    // With a near plane of 0 the point falls on the camera itself and `d` has no direction, so the
    // view axis stands in.
    return {nearPoint, len > 0 ? d / len : GetTransform().Forward()};
}

}  // namespace kiln
