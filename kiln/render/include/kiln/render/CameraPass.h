#pragma once
/// `CameraPass`: everything one camera draws in a frame, in drawing order (part of the frame
/// draw list, `FrameDrawList`).

#include "kiln/core/Math.h"
#include "kiln/render/Camera.h"
#include "kiln/render/DebugLines.h"
#include "kiln/render/Lighting.h"
#include "kiln/render/MeshBatch.h"
#include "kiln/render/OutlineDraw.h"
#include "kiln/render/ParticleBatch.h"
#include "kiln/render/Rect.h"
#include "kiln/render/ShadowBlob.h"
#include "kiln/render/WorldQuadItem.h"

#include <vector>

namespace kiln {

struct CameraPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0, 0, 0};
    Rect pixelRect;
    CameraClear clear = CameraClear::Color;
    Color background{0, 0, 0, 1};
    /// The colour at the top of the picture: a clear fades from `background` at the bottom to
    /// it. Alpha 0: a plain clear.
    Color sky{0, 0, 0, 0};
    Lighting lighting;
    bool marksVisible = false;  ///< surface marks are drawn (`RenderSystem::SetMarksVisible`)
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    /// Drawn over the opaque meshes in two calls, lowest (darkest) first.
    std::vector<ShadowBlob> shadows;
    std::vector<ParticleBatch> particles;
    std::vector<WorldQuadItem> quads;
    std::vector<DebugLine> lines;
    std::vector<OutlineDraw> outlines;
};

}  // namespace kiln
