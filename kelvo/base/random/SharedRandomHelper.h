#pragma once

#include "kiln/core/Math.h"
#include "kiln/core/Random.h"

namespace Kelvo::Base {

/// Sign, signed range, boolean and per-axis vector draws from the shared generator.
struct SharedRandomHelper {
    /// +1 when a value draw is at or above a half, else −1.
    static float Sign() { return kiln::Random::Shared().Value() - 0.5f >= 0 ? 1.0f : -1.0f; }
    static int SignAsInt() { return kiln::Random::Shared().Value() - 0.5f >= 0 ? 1 : -1; }
    /// A float range draw with a random sign; the sign is drawn first.
    static float SignedRange(float min, float max) {
        float v = kiln::Random::Shared().Value();
        float m = kiln::Random::Shared().Range(min, max);
        return v - 0.5f >= 0 ? m : -m;
    }
    /// True when a value draw is strictly above a half.
    static bool Bool() { return kiln::Random::Shared().Value() > 0.5f; }
    /// One float range draw per axis, x then y then z.
    static kiln::Vec3 Range(kiln::Vec3 min, kiln::Vec3 max) {
        float x = kiln::Random::Shared().Range(min.x, max.x);
        float y = kiln::Random::Shared().Range(min.y, max.y);
        float z = kiln::Random::Shared().Range(min.z, max.z);
        return {x, y, z};
    }
};

}  // namespace Kelvo::Base
