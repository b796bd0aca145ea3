#pragma once
/// Pose, layer and lookup helpers on transforms.

#include <string>
#include <string_view>

#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kiln/core/Transform.h"

namespace Kelvo::Base {

struct TransformExtensions {
    /// Every renderer on `trans`'s object and on its active descendants draws in the sorting
    /// layer `name`; descendants that are switched off keep theirs.
    static void SetSortingLayerRecursive(kiln::Transform& trans, const std::string& name);
    /// Puts `trans`'s object and every object below it, active or not, on layer `layer`: the
    /// object first, then each child with its whole subtree before the next child.
    static void SetLayerRecursive(kiln::Transform& trans, int layer);
    static void SetLocalScaleX(kiln::Transform& trans, float localscaleX);
    /// `trans`'s world pose := `other`'s world pose.
    static void SetPositionAndRotation(kiln::Transform& trans, const kiln::Transform& other);
    /// `trans`'s pose relative to its parent := `other`'s world pose.
    static void SetLocalPositionAndRotation(kiln::Transform& trans, const kiln::Transform& other);

    /// The object below `t` named by `name`: a direct child, or a path of names joined by "/".
    /// Nullptr with an error line when there is no such object.
    static kiln::Transform* FindPath(const kiln::Transform& t, std::string_view name);

    /// The T on the object found by `FindPath`; nullptr when it has none.
    template <class T>
    static T* Find(const kiln::Transform& t, std::string_view name) {
        kiln::Transform* found = FindPath(t, name);
        return found ? ComponentExtensions::FirstAlive<T>(found->Owner()) : nullptr;
    }
};

}  // namespace Kelvo::Base
