#pragma once
/// `CastHit`: one collider that a cast ran into. Hits are copied values; the collider is held
/// weakly, so a hit kept in a reused array reads as none once that collider is gone.

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/Collider.h"

namespace kiln {

class RigidBody;

struct CastHit {
    Ref<Collider> collider;
    Vec3 point{0, 0, 0};  ///< where the cast shape first touches it (world)
    Vec3 normal{0, 0, 0};  ///< its surface normal there, facing back along the cast (unit)
    float distance = 0;  ///< how far the cast shape travelled before touching it (units)

    /// The body the collider belongs to, or nullptr.
    RigidBody* Body() const { return collider ? collider->AttachedRigidBody() : nullptr; }
};

}  // namespace kiln
