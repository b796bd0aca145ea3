#pragma once

#include "kiln/core/Math.h"

#include <gtest/gtest.h>

namespace kiln {

/// Each component of `a` within `eps` of `b`'s.
inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace kiln
