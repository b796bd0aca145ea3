#pragma once
/// The yard's arc flight: a lateral speed of 10 units/s and an apex 0.4 above the higher end;
/// one step per frame, ending exactly on the target once the brick falls to its height.

#include "kiln/core/Math.h"

namespace kiln {
class Transform;
}

namespace busyyard {

class ArcFlight {
public:
    ArcFlight() = default;
    ArcFlight(kiln::Vec3 from, kiln::Vec3 to);
    /// Moves the brick one frame along the arc; true when it has arrived (placed on the target).
    bool Step(kiln::Transform& brick, float dt);

private:
    kiln::Vec3 velocity{0, 0, 0};
    kiln::Vec3 target{0, 0, 0};
    float gravity = 0;
};

}  // namespace busyyard
