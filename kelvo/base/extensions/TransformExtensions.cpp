/*
 * Changes sorting layers, layers and poses of transforms and resolves name paths below them.
 * SetLayerRecursive calls itself for each child, whereas SetSortingLayerRecursive leaves the
 * descent to each child's renderer search. FindPath goes down one level per name, and the header's
 * Find builds on its result.
 */
#include "kelvo/base/extensions/TransformExtensions.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/render/Renderer.h"

namespace Kelvo::Base {

void TransformExtensions::SetSortingLayerRecursive(kiln::Transform& trans, const std::string& name) {
    for (kiln::Renderer* r : trans.Owner().GetComponents<kiln::Renderer>()) r->sortingLayerName = name;
    for (auto& child : trans.Owner().Children())
        for (kiln::Renderer* r : child->GetComponentsInChildren<kiln::Renderer>(false))
            r->sortingLayerName = name;
}

void TransformExtensions::SetLayerRecursive(kiln::Transform& trans, int layer) {
    trans.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < trans.ChildCount(); ++i) SetLayerRecursive(trans.GetChild(i), layer);
}

void TransformExtensions::SetLocalScaleX(kiln::Transform& trans, float localscaleX) {
    // The setter takes the whole vector, so y and z are read first and written back unchanged.
    kiln::Vec3 s = trans.LocalScale();
    s.x = localscaleX;
    trans.SetLocalScale(s);
}

void TransformExtensions::SetPositionAndRotation(kiln::Transform& trans, const kiln::Transform& other) {
    trans.SetPositionAndRotation(other.Position(), other.Rotation());
}

void TransformExtensions::SetLocalPositionAndRotation(kiln::Transform& trans, const kiln::Transform& other) {
    trans.SetLocalPosition(other.Position());
    trans.SetLocalRotation(other.Rotation());
}

kiln::Transform* TransformExtensions::FindPath(const kiln::Transform& t, std::string_view name) {
    const kiln::Transform* at = &t;
    std::string_view rest = name;
    while (at) {
        std::size_t slash = rest.find('/');
        // For "arm/hand", slash is 3 and part is "arm"; on the next round slash is npos, so substr
        // takes all of "hand" and that object is returned.
        std::string_view part = rest.substr(0, slash);
        kiln::Transform* next = at->Find(part);
        if (!next) {
            kiln::Log::Error("'{}' has no object '{}' below it (looking for '{}')", t.Owner().Name(), part,
                             name);
            return nullptr;
        }
        if (slash == std::string_view::npos) return next;
        // A slash was found, so slash + 1 is at most the size and substr can't throw.
        rest = rest.substr(slash + 1);
        at = next;
    }
    return nullptr;
}

}  // namespace Kelvo::Base
