#pragma once

#include <cstdint>

#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// Rounding to steps and two angle helpers.
struct MiscMath {
    /// Turns an object lying in the XY plane so that its up side points along `direction`
    /// (forward stays world forward).
    static kiln::Quat LookRotation2D(kiln::Vec2 direction);
    /// An angle above 180 degrees loses 360 once (190 → −170); any other is returned as it is.
    static float GetShortAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

    /// Nearest multiple of `roundTo`; a tie goes to the even number of steps (2.5 steps → 2).
    static float RoundTo(float f, float roundTo);
    static std::int32_t RoundToInt(float f, std::int32_t roundTo);
    static float FloorTo(float f, float floorTo);
    static std::int32_t FloorToInt(float f, std::int32_t floorTo);
    static float CeilTo(float f, float ceilTo);
    static std::int32_t CeilToInt(float f, std::int32_t ceilTo);

    /// Round half to even, independent of the floating-point rounding mode.
    static float RoundHalfToEven(float x);
};

}  // namespace Kelvo::Base
