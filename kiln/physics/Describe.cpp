/*
 * Builds the text that log messages use for objects and vectors.
 */
#include "kiln/physics/Describe.h"

#include <fmt/format.h>

#include <vector>

#include "kiln/core/SceneObject.h"

namespace kiln {

std::string ObjectPath(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::string path;
    // The chain runs from the object up to its root, so it is read backwards: "Brick" under "Wall"
    // gives "Wall/Brick".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

std::string Describe(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace kiln
