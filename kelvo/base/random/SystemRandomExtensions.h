#pragma once

#include "kiln/core/Random.h"

namespace Kelvo::Base {

/// Float, sign and boolean draws from a generator object of the caller's; one draw each.
struct SystemRandomExtensions {
    /// Next double narrowed to float.
    static float NextFloat(kiln::RandomGenerator& r) { return static_cast<float>(r.NextDouble()); }
    /// (max − min) × f + min in float, f the next double narrowed; min > max runs the other way.
    static float NextFloat(kiln::RandomGenerator& r, float min, float max) {
        float f = static_cast<float>(r.NextDouble());
        return (max - min) * f + min;
    }
    /// −1 below a half, else +1.
    static float NextSign(kiln::RandomGenerator& r) { return r.NextDouble() < 0.5 ? -1.0f : 1.0f; }
    static int NextSignAsInt(kiln::RandomGenerator& r) { return r.NextDouble() < 0.5 ? -1 : 1; }
    /// True from a half up (the shared helper's `Bool` is false at exactly a half).
    static bool NextBool(kiln::RandomGenerator& r) { return r.NextDouble() >= 0.5; }
};

}  // namespace Kelvo::Base
