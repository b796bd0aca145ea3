#pragma once

#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// An oriented box in world space: the shape of physics box queries and of a box collider's
/// world bounds.
struct Box {
    kiln::Vec3 halfExtents{0, 0, 0};  ///< half the size along each of the box's own axes
    kiln::Vec3 center{0, 0, 0};  ///< world position of the centre
    kiln::Quat rotation = kiln::QuatIdentity;

    Box() = default;
    Box(kiln::Vec3 c, kiln::Vec3 h, kiln::Quat orientation)
        : halfExtents(h), center(c), rotation(orientation) {}
    /// Axes along the world axes.
    Box(kiln::Vec3 c, kiln::Vec3 h) : halfExtents(h), center(c) {}
};

}  // namespace Kelvo::Base
