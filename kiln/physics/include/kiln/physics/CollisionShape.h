#pragma once
/// `CollisionShape`: the solid a collider stands for, already scaled to world units and given
/// in the collider's own frame (centred on its centre, axes along its object's axes). Queries
/// and character sweeps take one too.

#include "kiln/core/Math.h"

namespace kiln {

enum class ShapeKind { Box, Capsule };

struct CollisionShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box: half its size along each axis (units)
    float radius = 0.5f;  ///< capsule: radius of the caps and the waist (units)
    float length = 0;  ///< capsule: distance between the two cap centres (units)
    int axis = 1;  ///< capsule: the long axis, 0 = x, 1 = y, 2 = z

    static CollisionShape Box(Vec3 halfExtents) {
        CollisionShape s;
        s.halfExtents = halfExtents;
        return s;
    }
    /// A capsule from its two cap centres' distance; `axis` 0, 1 or 2.
    static CollisionShape Capsule(float radius, float length, int axis = 1) {
        CollisionShape s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.length = length;
        s.axis = axis;
        return s;
    }

    friend bool operator==(const CollisionShape&, const CollisionShape&) = default;
};

}  // namespace kiln
