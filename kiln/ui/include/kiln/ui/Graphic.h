#pragma once
/// `Graphic`: base of what a canvas draws (images, texts, discs). A graphic draws in its
/// object's rectangle (`RectLayout`), or around the object's origin when it has none, in the
/// hierarchy order of its canvas. Graphics with `raycastTarget` catch pointers: a press on
/// them goes to the UI (buttons) and, if fingers are set to skip the UI, not to the joystick.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

namespace kiln {

class Canvas;

class Graphic : public Component {
    KILN_ABSTRACT(Graphic, Component)
public:
    Color color{1, 1, 1, 1};  ///< tint, multiplied with the picture
    bool raycastTarget = true;

    void Reflect(FieldVisitor& v) override;

    /// The nearest canvas at or above this object; nullptr when it is not under one.
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;
};

}  // namespace kiln
