#pragma once
/// `ColliderExtension`: reaching a component through the rigid body a collider belongs to, as
/// a machine finds the player from the collider that entered its trigger.

#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/RigidBody.h"

namespace Kelvo::Base {

struct ColliderExtension {
    /// `value` := the T on the object of the body `c` belongs to; none when `c` has no body or
    /// that object has no live T (a T on the collider's own object does not count). True when
    /// `value` is set.
    template <class T>
    static bool TryGetComponentOnBody(const kiln::Collider& c, T*& value) {
        kiln::RigidBody* body = c.AttachedRigidBody();
        value = body ? ComponentExtensions::FirstAlive<T>(body->Owner()) : nullptr;
        return value != nullptr;
    }
};

}  // namespace Kelvo::Base
