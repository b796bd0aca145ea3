#pragma once

#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// Throws along ballistic arcs: the launch that carries a thing from one point to another.
struct BallisticTrajectory {
    /// The throw from `start` to `target` at a constant `lateralSpeed` (units per second, along
    /// the ground plane) whose path peaks at height `maxHeight` half-way: writes the launch
    /// velocity and the downward acceleration `gravity` (units per second², positive when the
    /// thing falls). False, with a zero velocity and gravity, when the target lies straight
    /// above or below the start (no lateral distance).
    static bool solve_ballistic_arc_lateral(kiln::Vec3 start, float lateralSpeed, kiln::Vec3 target,
                                            float maxHeight, kiln::Vec3& fireVelocity, float& gravity);
};

}  // namespace Kelvo::Base
