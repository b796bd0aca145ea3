#pragma once
/// `Canvas`: the root of a screen interface. Its children are laid out in canvas units: the
/// canvas is `referenceResolution` big when the screen has that size and is scaled to other
/// screens (`matchWidthOrHeight` picks whether the width, the height or a blend of both
/// decides the scale). With a `worldCamera` the canvas is placed in the world `planeDistance`
/// in front of that camera, facing it and filling its view, so that the camera's screen and
/// world conversions land on the canvas; without one it is placed in screen pixel space
/// (origin at the bottom-left of the screen). The UI system places it each frame before
/// layout and drawing. Canvases draw over the scene in `sortingOrder` (lowest first); inside a
/// canvas, objects draw in hierarchy order, so a later sibling draws in front.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"
#include "kiln/render/Rect.h"

namespace kiln {

class Canvas : public Component {
    KILN_OBJECT(Canvas, Component)
public:
    Vec2 referenceResolution{1080, 1920};  ///< canvas units the layout is authored for
    float matchWidthOrHeight = 0.5f;  ///< 0: the width decides the scale, 1: the height
    float planeDistance = 100;  ///< world units in front of `worldCamera`
    Ref<Camera> worldCamera;  ///< the camera that shows the canvas; none: screen space
    std::int32_t sortingOrder = 0;

    void Reflect(FieldVisitor& v) override;

    /// The pixels of the screen the canvas covers: its camera's viewport, else the screen.
    Rect PixelRect() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's size in canvas units (`referenceResolution` on a screen of that shape).
    Vec2 Size() const { return PixelRect().Size() / ScaleFactor(); }
    /// The canvas rectangle in its own local space, centred on its origin.
    Rect LocalRect() const;

    /// Canvas-local point (units, origin at the centre) to a screen point (pixels) and back.
    Vec2 LocalToScreen(Vec2 local) const;
    Vec2 ScreenToLocal(Vec2 screen) const;

    /// Puts the canvas's transform where the rules above say. Runs at creation and each frame.
    void Place();

protected:
    /// Makes sure the UI system runs, and places the canvas.
    void Awake() override;
};

}  // namespace kiln
