#pragma once
/// `ExpectNear`: two vectors equal within `eps` on every axis. A failure is reported at the
/// caller's line and shows both vectors whole.

#include <gtest/gtest.h>

#include "kiln/core/Math.h"

namespace kiln {

// The call site comes from the builtins rather than std::source_location, which clang 14 on
// libstdc++ lacks.
inline void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE()) {
    Vec3 gap = glm::abs(actual - expected);
    // Written as "not within" so that a NaN on any axis fails too.
    if (!(gap.x <= eps && gap.y <= eps && gap.z <= eps))
        ADD_FAILURE_AT(file, line) << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                   << ") is not within " << eps << " of (" << expected.x << ", " << expected.y
                                   << ", " << expected.z << ")";
}

}  // namespace kiln
