/*
 * Passes the fields shared by graphics to the visitor and looks the canvas up afresh on each call,
 * so reparenting needs no update.
 */
#include "kiln/ui/Graphic.h"

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/ui/Canvas.h"

namespace kiln {

void Graphic::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

Canvas* Graphic::GetCanvas() const {
    return Owner().GetComponentInParent<Canvas>();
}

}  // namespace kiln
