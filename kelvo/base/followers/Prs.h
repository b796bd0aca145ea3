#pragma once

#include "kelvo/base/math/Space.h"
#include "kiln/core/Math.h"
#include "kiln/core/Transform.h"

namespace Kelvo::Base {

/// A position, rotation and scale taken together from a transform: its own (relative to its
/// parent, `Space::Self`) or its world pose with the scale its parents' scales give it.
struct Prs {
    kiln::Vec3 position{0, 0, 0};
    kiln::Quat rotation = kiln::QuatIdentity;
    kiln::Vec3 scale{1, 1, 1};

    Prs() = default;
    Prs(kiln::Vec3 p, kiln::Quat r, kiln::Vec3 s) : position(p), rotation(r), scale(s) {}
    Prs(const kiln::Transform& t, Space space)
        : position(space == Space::Self ? t.LocalPosition() : t.Position()),
          rotation(space == Space::Self ? t.LocalRotation() : t.Rotation()),
          scale(space == Space::Self ? t.LocalScale() : t.LossyScale()) {}

    friend bool operator==(const Prs&, const Prs&) = default;
};

}  // namespace Kelvo::Base
