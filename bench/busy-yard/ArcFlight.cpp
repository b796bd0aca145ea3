/*
 * Solves a parabola from its two ends, then steps a brick along it until it falls to the target's
 * height.
 */
#include "bench/busy-yard/ArcFlight.h"

#include "kiln/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace busyyard {

using kiln::Vec3;

ArcFlight::ArcFlight(Vec3 p, Vec3 q) : target(q) {
    const float apex = std::max(p.y, q.y) + 0.4f;
    const Vec3 flat{q.x - p.x, 0, q.z - p.z};
    const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    const float duration = length / 10;
    // Ends at height 0 and 10 apart give duration 1, gravity 3.2 and upward speed 1.6.
    gravity = 4 * (2 * apex - p.y - q.y) / (duration * duration);
    velocity = {flat.x / length * 10, (4 * apex - 3 * p.y - q.y) / duration, flat.z / length * 10};
}

bool ArcFlight::Step(kiln::Transform& brick, float dt) {
    const Vec3 position = brick.Position();
    // Needs a falling brick, so one starting below its target still rises first.
    if (velocity.y <= 0 && position.y <= target.y) {
        brick.SetPosition(target);
        return true;
    }
    velocity.y -= gravity * dt;
    brick.SetPosition(position + velocity * dt);
    return false;
}

}  // namespace busyyard
