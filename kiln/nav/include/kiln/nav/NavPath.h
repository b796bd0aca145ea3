#pragma once

#include <vector>

#include "kiln/core/Math.h"

namespace kiln {

/// The answer to a path query.
struct NavPath {
    enum class Result {
        Complete,  ///< the corners end at the destination
        Partial,  ///< the destination can't be reached: the corners end at the nearest reachable point
        OffMesh,  ///< the start is not on the mesh: no corners
    };
    Result result = Result::OffMesh;
    /// Turning points after the start, the last one where the walk ends.
    std::vector<Vec3> corners;
};

}  // namespace kiln
