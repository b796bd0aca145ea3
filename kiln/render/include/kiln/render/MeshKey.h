#pragma once
/// `MeshKey`: which built mesh a draw uses (part of the frame draw list, `FrameDrawList`).

#include "kiln/core/Math.h"
#include "kiln/render/MeshKind.h"

namespace kiln {

/// Which mesh to draw: kinds whose look depends on the size (bricks, capsules) are built for
/// `size`; the others are unit meshes scaled by the instance matrix and have a zero size here.
struct MeshKey {
    MeshKind kind = MeshKind::Box;
    Vec3 size{0, 0, 0};
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

}  // namespace kiln
