/*
 * Rounds values to multiples of a step by dividing, rounding to a whole number of steps and
 * multiplying back. RoundTo and RoundToInt share RoundHalfToEven, so their ties follow one rule.
 * The step is a divisor and must not be zero.
 */
#include "kelvo/base/math/MiscMath.h"

#include <cmath>

namespace Kelvo::Base {

kiln::Quat MiscMath::LookRotation2D(kiln::Vec2 direction) {
    return kiln::LookRotation(kiln::Axis::Forward, kiln::Vec3(direction.x, direction.y, 0));
}

float MiscMath::RoundHalfToEven(float x) {
    // Truncation goes toward zero, so the fraction keeps the sign of x and ties are tested
    // separately as 0.5 and -0.5: 2.5 gives 2, 3.5 gives 4, -3.5 gives -4.
    float whole = std::trunc(x);
    float fraction = x - whole;
    bool even = std::fmod(whole, 2.0f) == 0.0f;
    // x ± 0.5 is exact in double for every float x, so values just below a half don't round up.
    if (x >= 0) {
        if (fraction == 0.5f) return even ? whole : whole + 1;
        return static_cast<float>(std::floor(static_cast<double>(x) + 0.5));
    }
    if (fraction == -0.5f) return even ? whole : whole - 1;
    return static_cast<float>(std::ceil(static_cast<double>(x) - 0.5));
}

float MiscMath::RoundTo(float f, float roundTo) {
    return RoundHalfToEven(f / roundTo) * roundTo;
}

std::int32_t MiscMath::RoundToInt(float f, std::int32_t roundTo) {
    return static_cast<std::int32_t>(RoundHalfToEven(f / static_cast<float>(roundTo))) * roundTo;
}

float MiscMath::FloorTo(float f, float floorTo) {
    return std::floor(f / floorTo) * floorTo;
}

std::int32_t MiscMath::FloorToInt(float f, std::int32_t floorTo) {
    // Floor goes toward negative infinity, unlike the cast alone: -7 with step 5 is -1.4 steps,
    // then -2, giving -10.
    return static_cast<std::int32_t>(std::floor(f / static_cast<float>(floorTo))) * floorTo;
}

float MiscMath::CeilTo(float f, float ceilTo) {
    return std::ceil(f / ceilTo) * ceilTo;
}

std::int32_t MiscMath::CeilToInt(float f, std::int32_t ceilTo) {
    return static_cast<std::int32_t>(std::ceil(f / static_cast<float>(ceilTo))) * ceilTo;
}

}  // namespace Kelvo::Base
