#pragma once

#include "kelvo/base/math/Space.h"
#include "kiln/core/Math.h"
#include "kiln/core/Transform.h"

namespace kiln {
class FieldVisitor;
}

namespace Kelvo::Base {

/// A position and a rotation travelling together as one copied value (the player's pose, say).
struct PositionAndRotation {
    kiln::Vec3 position{0, 0, 0};
    kiln::Quat rotation = kiln::QuatIdentity;

    PositionAndRotation() = default;
    PositionAndRotation(kiln::Vec3 p, kiln::Quat r) : position(p), rotation(r) {}
    /// The pose of `t`: relative to its parent with `Space::Self`, else its world pose.
    PositionAndRotation(const kiln::Transform& t, Space space)
        : position(space == Space::Self ? t.LocalPosition() : t.Position()),
          rotation(space == Space::Self ? t.LocalRotation() : t.Rotation()) {}

    void Reflect(kiln::FieldVisitor& v);

    friend bool operator==(const PositionAndRotation&, const PositionAndRotation&) = default;
};

}  // namespace Kelvo::Base
