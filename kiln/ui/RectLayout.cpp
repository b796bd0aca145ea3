/*
 * Works out a UI element's rectangle from its parent's and keeps the element's transform in step
 * with it. Rectangles are in local units around the pivot, so a parent's rectangle is what its
 * children's anchors measure against. `ApplyIn` remembers the position it wrote, to tell outside
 * moves from its own.
 */
#include "kiln/ui/RectLayout.h"

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/ui/Canvas.h"

namespace kiln {

void RectLayout::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("sizeDelta", sizeDelta);
    v.Field("anchoredPosition", anchoredPosition);
}

Rect RectLayout::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    if (!parent) return {};
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return canvas->LocalRect();
    if (const RectLayout* layout = parent->GetComponent<RectLayout>()) return layout->LocalRect();
    return {};
}

Rect RectLayout::LocalRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->LocalRect();
    return RectIn(ParentRect());
}

// Anchors set apart stretch with the parent and sizeDelta adds to that: in a parent 400 wide,
// anchors 0 and 1 with sizeDelta.x -20 give a width of 380, and pivot 0.5 puts x at -190.
Rect RectLayout::RectIn(const Rect& parent) const {
    Vec2 box = (anchorMax - anchorMin) * parent.Size();
    Vec2 size = box + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectLayout::AnchorPoint(const Rect& parent) const {
    Vec2 lo = parent.Min() + anchorMin * parent.Size();
    Vec2 hi = parent.Min() + anchorMax * parent.Size();
    return lo + (hi - lo) * pivot;
}

void RectLayout::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    // Otherwise `ApplyIn` could take a transform moved since the last apply as the truth and
    // overwrite the new value.
    applied = false;
    Apply();
}

void RectLayout::SetSize(Vec2 size) {
    Vec2 box = (anchorMax - anchorMin) * ParentRect().Size();
    sizeDelta = size - box;
}

void RectLayout::Apply() {
    // The canvas's own object is placed by the canvas.
    if (GetComponent<Canvas>()) return;
    ApplyIn(ParentRect());
}

void RectLayout::ApplyIn(const Rect& parent) {
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    Vec2 anchor = AnchorPoint(parent);
    // The transform was moved from outside since the last apply, and that move wins: with the
    // anchor at 100, an element found at 130 gets anchoredPosition.x 30.
    if (applied && (local.x != appliedLocal.x || local.y != appliedLocal.y))
        anchoredPosition = Vec2(local.x, local.y) - anchor;
    Vec2 want = anchor + anchoredPosition;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    appliedLocal = want;
    applied = true;
}

std::array<Vec3, 4> RectLayout::WorldCorners() const {
    Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x + r.width, r.y, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x, r.y + r.height, 0})};
}

}  // namespace kiln
