#pragma once
/// The primitive meshes, built in code on the CPU (see `MeshKind` for their shapes). A mesh is
/// centred on its origin in x and z; bricks, boxes, cylinders, capsules and spheres are centred in
/// y too, ground slabs have their top at y = 0. Unit meshes fill a 1 × 1 × 1 box; bricks and
/// capsules are built for the size in their key.

#include "kiln/core/Math.h"
#include "kiln/render/MeshKey.h"

#include <cstdint>
#include <vector>

namespace kiln {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  ///< unit, one per position
    /// Three per triangle, wound so that a triangle seen from its outer side turns
    /// counter-clockwise on the screen (in this left-handed frame: cross(b − a, c − a) points
    /// inwards), which the back-end's face culling relies on.
    std::vector<std::uint32_t> indices;
};

MeshData BuildMesh(const MeshKey& key);

/// The studs a brick of `size` gets across x and z: one per half unit, at least one.
std::pair<int, int> BrickStuds(Vec3 size);

}  // namespace kiln
