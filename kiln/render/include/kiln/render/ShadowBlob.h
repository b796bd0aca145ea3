#pragma once
/// `ShadowBlob`: a soft shadow patch on the ground (part of the frame draw list, `FrameDrawList`).

#include "kiln/core/Math.h"

namespace kiln {

/// A shadow patch on the ground: a rounded rectangle centred at `center`, its x side along
/// `axisX` (unit, horizontal), `halfSize` out from the centre plus `softness` of fading rim.
struct ShadowBlob {
    Vec3 center{0, 0, 0};
    Vec2 axisX{1, 0};  ///< the patch's x direction on the ground (world x, z)
    Vec2 halfSize{0.5f, 0.5f};
    float softness = 0.25f;
    float opacity = 0.35f;
};

}  // namespace kiln
