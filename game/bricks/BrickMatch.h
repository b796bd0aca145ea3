#pragma once

#include "kiln/core/Math.h"

/// Sizes (in brick units) and colours match when their squared difference is below the square
/// of 0.00001 in single precision. Bricks are matched against templates, order lines and
/// blueprint places with these.
inline constexpr float BrickMatchSquaredTolerance = 9.99999944e-11f;

inline bool SameBrickSize(kiln::Vec3 a, kiln::Vec3 b) {
    float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z < BrickMatchSquaredTolerance;
}

/// Compares r, g, b and a alike.
inline bool SameColor(kiln::Color a, kiln::Color b) {
    float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < BrickMatchSquaredTolerance;
}
