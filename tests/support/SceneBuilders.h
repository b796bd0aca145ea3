#pragma once
/// Objects for tests that build their scene in code.

#include <string>

#include "kiln/core/Math.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace kiln {

/// A new object called `name` at `localPosition`, under `parent` when one is given.
SceneObject& MakeObject(World& world, std::string name, Vec3 localPosition = Vec3(0),
                        SceneObject* parent = nullptr);

}  // namespace kiln
