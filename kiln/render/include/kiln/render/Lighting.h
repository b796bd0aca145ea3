#pragma once
/// `Lighting`: the light a camera pass draws its meshes in (part of the frame draw list,
/// `FrameDrawList`).

#include "kiln/core/Math.h"

namespace kiln {

/// One directional light and the ambient light.
struct Lighting {
    Vec3 direction{0.3f, -0.8f, 0.5f};  ///< the way the light travels (unit)
    Color color{1, 1, 1, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.45f, 0.5f, 1};
};

}  // namespace kiln
