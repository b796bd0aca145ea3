#pragma once
/// `BoxColliderExtensions`: the world box of a box collider, as the box queries take it.

#include "kelvo/base/math/Box.h"

namespace kiln {
class BoxCollider;
}

namespace Kelvo::Base {

struct BoxColliderExtensions {
    /// Centre: the collider's centre carried to world space through its object's transform;
    /// half extents: size × the object's world scale × 0.5, per axis; rotation: the object's
    /// world rotation.
    static Box GetWorldBox(const kiln::BoxCollider& collider);
};

}  // namespace Kelvo::Base
