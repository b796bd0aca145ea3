/*
 * Damps a body's velocity by one explicit step: with drag 2 and a 0.02 s step, an axis keeps 0.96
 * of its speed.
 */
#include "kelvo/base/physics/RigidBodyExtensions.h"

#include "kiln/physics/RigidBody.h"

namespace Kelvo::Base {

void RigidBodyExtensions::ApplyDrag(kiln::RigidBody& body, kiln::Vec3 drag) {
    float s = body.FixedStep();
    kiln::Vec3 v = body.Velocity();
    body.SetVelocity({v.x * (1 - drag.x * s), v.y * (1 - drag.y * s), v.z * (1 - drag.z * s)});
}

}  // namespace Kelvo::Base
