#include "kelvo/base/trajectory/BallisticTrajectory.h"

#include <cmath>

namespace Kelvo::Base {

bool BallisticTrajectory::solve_ballistic_arc_lateral(kiln::Vec3 start, float lateralSpeed, kiln::Vec3 target,
                                                      float maxHeight, kiln::Vec3& fireVelocity,
                                                      float& gravity) {
    kiln::Vec3 lateral(target.x - start.x, 0.0f, target.z - start.z);
    float distance = std::sqrt(lateral.x * lateral.x + lateral.z * lateral.z);
    if (distance == 0.0f) {
        fireVelocity = kiln::Vec3(0.0f);
        gravity = 0.0f;
        return false;
    }
    float time = distance / lateralSpeed;
    // A lateral offset too short to have a direction gives no sideways speed.
    kiln::Vec3 direction = distance > 1e-5f ? lateral / distance : kiln::Vec3(0.0f);
    fireVelocity = direction * lateralSpeed;
    // With the apex half-way: y(T/2) = maxHeight and y(T) = target.y.
    gravity = 4.0f * (2.0f * maxHeight - start.y - target.y) / (time * time);
    fireVelocity.y = (4.0f * maxHeight - 3.0f * start.y - target.y) / time;
    return true;
}

}  // namespace Kelvo::Base
