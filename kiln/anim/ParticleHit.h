#pragma once

#include "kiln/core/Math.h"

#include <optional>

namespace kiln {

class Collider;

/// Where along its step a particle of `radius` moving from `from` to `to` first touches
/// `collider`: the fraction 0..1 of the step (0 when it starts inside), or nothing when it
/// misses. The collider is taken as its scaled shape in its own frame; a capsule counts as the
/// box around it. Pure geometry on the collider's current pose: no physics query.
std::optional<float> FirstTouch(const Collider& collider, Vec3 from, Vec3 to, float radius);

}  // namespace kiln
