#pragma once
/// Meshes for tests that check what the renderer makes of a scene built in code.

#include <memory>

#include "kiln/core/Math.h"
#include "kiln/core/World.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshKind.h"
#include "kiln/render/MeshRenderer.h"

namespace kiln {

/// A new object "Mesh" at `position` drawing `kind` at `size` with the shared `material`.
MeshRenderer& MakeMesh(World& world, MeshKind kind, Vec3 size, Vec3 position,
                       const std::shared_ptr<Material>& material);

}  // namespace kiln
