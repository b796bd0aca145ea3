#pragma once
/// `SurfaceMark`: a shape drawn on the faces of a mesh that look up in its own space (a brick's
/// top and its studs), centred on the mesh's middle, in a darker or lighter shade of the surface
/// colour. Giving each brick colour its own mark lets players who can't tell two colours apart
/// tell the bricks apart; marks show only while `RenderSystem::SetMarksVisible` is on.

#include "kiln/content/EnumNames.h"

namespace kiln {

enum class SurfaceMark { None, Circle, Square, Triangle, Cross, Diamond, Ring };

}  // namespace kiln

KILN_ENUM(kiln::SurfaceMark, "None", "Circle", "Square", "Triangle", "Cross", "Diamond", "Ring")
