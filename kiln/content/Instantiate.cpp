#include "kiln/content/Instantiate.h"

#include "kiln/content/detail/TreeCopy.h"
#include "kiln/core/Transform.h"

namespace kiln {

SceneObject& Instantiate(const SceneObject& source, Transform* parent, Vec3 worldPosition,
                         Quat worldRotation) {
    detail::CopyPlacement placement;
    placement.parent = parent;
    placement.worldPose = true;
    placement.position = worldPosition;
    placement.rotation = worldRotation;
    return detail::TreeCopy(source.GetWorld()).Run(source, placement);
}

SceneObject& Instantiate(const SceneObject& source, Transform* parent) {
    detail::CopyPlacement placement;
    placement.parent = parent;
    return detail::TreeCopy(source.GetWorld()).Run(source, placement);
}

namespace detail {

Component& InstantiateComponent(const Component& source, Transform* parent, bool worldPose, Vec3 position,
                                Quat rotation) {
    CopyPlacement placement;
    placement.parent = parent;
    placement.worldPose = worldPose;
    placement.position = position;
    placement.rotation = rotation;
    TreeCopy copy(source.GetWorld());
    copy.Run(source.Owner(), placement);
    // The component's own class declares NewOfSameClass (checked where T is known), so its
    // copy exists: the class that made it is T or derives from it.
    return *static_cast<Component*>(copy.CopyOf(&source));
}

}  // namespace detail
}  // namespace kiln
