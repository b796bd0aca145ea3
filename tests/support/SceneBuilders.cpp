/*
 * Creates an object in the caller's world and places it, optionally under a parent.
 */
#include "tests/support/SceneBuilders.h"

#include <utility>

#include "kiln/core/Transform.h"

namespace kiln {

SceneObject& MakeObject(World& world, std::string name, Vec3 localPosition, SceneObject* parent) {
    SceneObject& o = world.CreateObject(std::move(name));
    if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
    // Comes after SetParent so that `localPosition` is the last position written.
    o.GetTransform().SetLocalPosition(localPosition);
    return o;
}

}  // namespace kiln
