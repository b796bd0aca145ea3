#pragma once
/// `FrameDrawList`: everything one frame draws, built from the scene and the canvases by the
/// render system (back-end free, so headless tests can look at it) and handed to a
/// `RenderBackend`. It holds raw pointers into the scene (sprites) valid for the render step only.
///
/// Per camera, in drawing order: opaque mesh batches, transparent mesh batches (farthest
/// first), particle batches, world sprites and texts (by sorting layer, order, then farthest first), debug
/// lines, outlines. Then the UI over all cameras, in canvas order.

#include "kiln/render/CameraPass.h"
#include "kiln/render/Lighting.h"
#include "kiln/render/MeshBatch.h"
#include "kiln/render/MeshKey.h"
#include "kiln/render/OutlineDraw.h"
#include "kiln/render/ParticleBatch.h"
#include "kiln/render/ShadowBlob.h"
#include "kiln/render/UiItem.h"
#include "kiln/render/WorldQuadItem.h"

#include <string>
#include <vector>

namespace kiln {

class Sprite;

struct FrameDrawList {
    int width = 0, height = 0;  ///< pixels
    std::vector<CameraPass> cameras;
    std::vector<UiItem> ui;
    /// Text lines drawn last, top-left, over everything (the F3 statistics), in letters that
    /// grow with the screen (`OverlayTextSize`).
    std::vector<std::string> overlayLines;
    /// Drawn over the whole picture, dimmed, in big letters in its middle ("Paused"); empty:
    /// none.
    std::string banner;
};

/// The height in pixels of the overlay lines' letters on a screen of this size: a share of
/// its shorter edge, never below 14 pixels.
float OverlayTextSize(int width, int height);

/// The draw calls a back-end issues for `list`: one per mesh batch (two per outlined batch),
/// one for a sky gradient, two for all shadows (middles, rims), one per particle batch,
/// one per run of world quads or UI items that share a texture (the font atlas serves texts
/// and plain colour), one per group of debug lines with the same depth test, one for the
/// overlay. The OpenGL back-end issues exactly these; the null back-end reports this count.
int CountDrawCalls(const FrameDrawList& list);

/// Whether two UI items or world quads draw with the same texture (and so in one call).
bool SameTexture(const Sprite* a, const Sprite* b);

}  // namespace kiln
