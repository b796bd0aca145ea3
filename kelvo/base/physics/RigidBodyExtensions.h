#pragma once
/// `RigidBodyExtensions`: a drag step for rigid bodies, meant to be called once per physics step.

#include "kiln/core/Math.h"

namespace kiln {
class RigidBody;
}

namespace Kelvo::Base {

struct RigidBodyExtensions {
    /// velocity := velocity × (1 − drag × s) per axis, s the physics step in seconds. Not
    /// clamped: drag × s above 1 reverses that axis.
    static void ApplyDrag(kiln::RigidBody& body, kiln::Vec3 drag);
};

}  // namespace Kelvo::Base
