#pragma once
/// `MeshKind`: the primitive meshes the renderer builds in code. Each is built for a size (the
/// box it fills, in the object's local units) so one kind serves every size:
/// - Brick: a box with studs on its top face, one stud per half unit across x and z (a brick of
///   2 × 2 brick units, 1 × 1 units, has 2 × 2 studs); the studs stand above the box. Its edges
///   are bevelled, so every brick of a column can be counted.
/// - Box: a plain box. Cylinder: upright along y. Capsule: upright along y, round ends.
/// - Plane: a flat square in x–z facing +y, no thickness. Ground: a slab whose top face is at
///   the object's origin and whose top is lightly checked so movement can be seen.

#include "kiln/content/EnumNames.h"

#include <cstdint>

namespace kiln {

// One byte: every brick's mesh renderer holds one, beside its flags.
enum class MeshKind : std::uint8_t { Brick, Box, Cylinder, Capsule, Plane, Ground, Sphere };

}  // namespace kiln

KILN_ENUM(kiln::MeshKind, "Brick", "Box", "Cylinder", "Capsule", "Plane", "Ground", "Sphere")
