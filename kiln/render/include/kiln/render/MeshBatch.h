#pragma once
/// `MeshBatch`: the instances of one mesh drawn with one material look in one instanced draw
/// (part of the frame draw list, `FrameDrawList`).

#include "kiln/core/Math.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshKey.h"
#include "kiln/render/SurfaceMark.h"

#include <vector>

namespace kiln {

struct MeshInstance {
    Mat4 model{1.0f};  ///< mesh space to world
    Color color{1, 1, 1, 1};
    SurfaceMark mark = SurfaceMark::None;
    float markRadius = 0.3f;  ///< mesh units
};

/// Instances drawn in one instanced draw: one mesh, one material look.
struct MeshBatch {
    MeshKey mesh;
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    int sortingLayer = 0, sortingOrder = 0;  ///< transparent batches only
    std::vector<MeshInstance> instances;
};

}  // namespace kiln
