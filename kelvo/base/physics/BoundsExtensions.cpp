/*
 * Flattens 3D bounds into rectangles built from the minimum corner and the size; in RectXZ world z
 * serves as the rectangle's second axis.
 */
#include "kelvo/base/physics/BoundsExtensions.h"

namespace Kelvo::Base {

kiln::Rect BoundsExtensions::RectXZ(const kiln::Bounds& bounds) {
    kiln::Vec3 min = bounds.Min(), max = bounds.Max();
    return {min.x, min.z, max.x - min.x, max.z - min.z};
}

kiln::Rect BoundsExtensions::RectXY(const kiln::Bounds& bounds) {
    kiln::Vec3 min = bounds.Min(), max = bounds.Max();
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace Kelvo::Base
