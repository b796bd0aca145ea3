#pragma once
/// `RectLayout`: the rectangle of a UI object inside its parent's rectangle, in canvas units.
///
/// The anchors are two points given as fractions of the parent's rectangle (0, 0 its lower
/// left, 1, 1 its upper right). The object's rectangle is the anchor box grown by `sizeDelta`;
/// its `pivot` (0..1 of its own rectangle) is the object's origin and sits at the anchor box's
/// pivot point plus `anchoredPosition`. Equal anchors give a fixed-size rectangle placed
/// relative to that point of the parent; anchors 0 and 1 stretch with the parent.
///
/// The object's `Transform` is where it is: applying the layout writes the local x and y of the
/// transform from `anchoredPosition` (z is left alone). When code moves the transform itself
/// (an overlay placing a cursor at a world point), the next apply takes that move over into
/// `anchoredPosition`, so the move stays. The parent's rectangle is the canvas when the parent
/// has one, else the parent's own layout, else an empty rectangle at the parent's origin.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/render/Rect.h"

#include <array>

namespace kiln {

class RectLayout : public Component {
    KILN_OBJECT(RectLayout, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  ///< canvas units added to the anchor box's size
    Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchor box's pivot point

    void Reflect(FieldVisitor& v) override;

    /// This object's rectangle in its own local space (the pivot at the origin). On the
    /// canvas's own object it is the canvas rectangle.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    /// The parent's rectangle in the parent's local space (see above).
    Rect ParentRect() const;
    /// This object's rectangle for a parent rectangle of `parent` (`LocalRect` off the
    /// canvas's own object is `RectIn(ParentRect())`): for a walk down the tree that has the
    /// parent's rectangle at hand.
    Rect RectIn(const Rect& parent) const;

    /// Sets `anchoredPosition` and applies it.
    void SetAnchoredPosition(Vec2 position);
    /// Sets the size by changing `sizeDelta` (for stretched anchors the box stays part of it).
    void SetSize(Vec2 size);
    /// Writes the transform's local x, y from the layout (taking over outside moves first).
    /// The UI system applies every layout each frame; creation applies it once.
    void Apply();
    /// `Apply` off the canvas's own object, for a parent rectangle of `parent`.
    void ApplyIn(const Rect& parent);

    /// The rectangle's four corners in world space, lower-left first, counter-clockwise.
    std::array<Vec3, 4> WorldCorners() const;

protected:
    void Awake() override { Apply(); }

private:
    /// Where the pivot goes in the parent's space before `anchoredPosition` is added.
    Vec2 AnchorPoint(const Rect& parent) const;

    Vec2 appliedLocal{0, 0};
    bool applied = false;
};

}  // namespace kiln
