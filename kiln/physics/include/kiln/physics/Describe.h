#pragma once
/// How physics names objects and values in its error lines: an object by its path from its
/// root ("Level/Stack/Brick"), a vector as "(1, 0, 1)".

#include <cmath>
#include <string>

#include "kiln/core/Math.h"

namespace kiln {

class SceneObject;

std::string ObjectPath(const SceneObject& object);
std::string Describe(Vec3 v);

inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace kiln
