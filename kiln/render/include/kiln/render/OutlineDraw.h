#pragma once
/// `OutlineDraw`: a rim drawn around mesh instances (part of the frame draw list, `FrameDrawList`).

#include "kiln/core/Math.h"
#include "kiln/render/MeshBatch.h"

#include <vector>

namespace kiln {

/// A rim drawn around a set of mesh instances.
struct OutlineDraw {
    Color color{1, 1, 1, 1};
    float width = 4;  ///< pixels
    std::vector<MeshBatch> batches;
};

}  // namespace kiln
