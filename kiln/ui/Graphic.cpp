#include "kiln/ui/Graphic.h"

#include "kiln/core/SceneObject.h"
#include "kiln/ui/Canvas.h"

namespace kiln {

Canvas* Graphic::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

}  // namespace kiln
