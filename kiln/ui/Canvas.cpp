#include "kiln/ui/Canvas.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace kiln {
namespace {
/// The parent's world scale, with flattened axes taken as 1 so the division stays finite.
Vec3 ParentScale(const Transform& t) {
    Vec3 s = t.Parent() ? t.Parent()->LossyScale() : Vec3(1);
    for (int i = 0; i < 3; ++i)
        if (std::abs(s[i]) < 1e-12f) s[i] = 1;
    return s;
}
}  // namespace

void Canvas::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("planeDistance", planeDistance);
    v.Field("worldCamera", worldCamera);
    v.Field("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
    GetWorld().Service<UiSystem>();
    Place();
}

Rect Canvas::PixelRect() const {
    if (const Camera* cam = worldCamera.Get()) return cam->PixelRect();
    const Screen& s = GetWorld().Service<Screen>();
    return {0, 0, static_cast<float>(s.Width()), static_cast<float>(s.Height())};
}

float Canvas::ScaleFactor() const {
    Rect r = PixelRect();
    float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    // Blend the two scales in log space, so a screen twice as wide and half as tall as the
    // reference keeps the scale at 1 with an even match.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(std::max(r.width, 1.0f) / rw), lh = std::log2(std::max(r.height, 1.0f) / rh);
    return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::LocalRect() const {
    Vec2 size = Size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Vec2 Canvas::LocalToScreen(Vec2 local) const {
    return PixelRect().Center() + local * ScaleFactor();
}

Vec2 Canvas::ScreenToLocal(Vec2 screen) const {
    return (screen - PixelRect().Center()) / ScaleFactor();
}

void Canvas::Place() {
    Transform& t = GetTransform();
    float scale = ScaleFactor();
    if (const Camera* cam = worldCamera.Get()) {
        const Transform& ct = cam->GetTransform();
        Rect r = PixelRect();
        Vec2 centre = r.Center();
        Vec3 at = cam->ScreenToWorldPoint({centre.x, centre.y, planeDistance});
        // World units per screen pixel on the plane, times pixels per canvas unit.
        Vec3 up = cam->ScreenToWorldPoint({centre.x, centre.y + 1, planeDistance});
        float unit = glm::length(up - at) * scale;
        t.SetPositionAndRotation(at, ct.Rotation());
        t.SetLocalScale(Vec3(unit) / ParentScale(t));
    } else {
        Vec2 centre = PixelRect().Center();
        t.SetPositionAndRotation({centre.x, centre.y, 0}, QuatIdentity);
        t.SetLocalScale(Vec3(scale) / ParentScale(t));
    }
}

}  // namespace kiln
