#pragma once
/// `BoundsExtensions`: ground-plane (x–z) and front (x–y) rectangles of world bounds.

#include "kiln/physics/Bounds.h"
#include "kiln/render/Rect.h"

namespace Kelvo::Base {

struct BoundsExtensions {
    /// (min.x, min.z, max.x − min.x, max.z − min.z), min and max = centre ∓ extents.
    static kiln::Rect RectXZ(const kiln::Bounds& bounds);
    /// (min.x, min.y, max.x − min.x, max.y − min.y).
    static kiln::Rect RectXY(const kiln::Bounds& bounds);
};

}  // namespace Kelvo::Base
