#pragma once
/// `Disc`: a round vector shape centred on its object's origin (the joystick's rim and knob).
/// A `thickness` of 0 draws a filled disc; more draws a ring of that width inside `radius`.
/// It is drawn with the UI of its canvas, in canvas units; a disc under no canvas is not drawn.

#include "kiln/ui/Graphic.h"

namespace kiln {

class Disc : public Graphic {
    KILN_OBJECT(Disc, Graphic)
public:
    float radius = 50;  ///< local units (canvas units under a canvas)
    float thickness = 0;  ///< ring width in the same units; 0: filled

    void Reflect(FieldVisitor& v) override;

    float Radius() const { return radius; }

    Disc() { raycastTarget = false; }
};

}  // namespace kiln
