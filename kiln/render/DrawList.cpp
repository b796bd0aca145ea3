/*
 * Predicts how many draw calls a frame's draw list will take, and sizes the overlay text. World
 * quads and UI items count by run, since neighbours with the same texture share one call. The
 * order of the items therefore changes the count.
 */
#include "kiln/render/DrawList.h"

#include <algorithm>

#include "kiln/render/Sprite.h"

namespace kiln {

bool SameTexture(const Sprite* a, const Sprite* b) {
    // Plain colour and text both use the font atlas (it holds a white texel).
    const std::string none;
    // A null sprite compares by an empty image name, so two items without a sprite match.
    const std::string& ia = a ? a->image : none;
    const std::string& ib = b ? b->image : none;
    return ia == ib;
}

namespace {
const Sprite* TextureOf(const WorldQuadItem& q) {
    return q.kind == WorldQuadItem::Kind::Sprite ? q.sprite : nullptr;
}
const Sprite* TextureOf(const UiItem& u) {
    return u.kind == UiItem::Kind::Triangles ? u.sprite : nullptr;
}

template <class T>
int Runs(const std::vector<T>& items) {
    // Counts 1 plus the texture changes: images A, A, B, A make 3 runs.
    int runs = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i == 0 || !SameTexture(TextureOf(items[i - 1]), TextureOf(items[i]))) ++runs;
    return runs;
}
}  // namespace

int CountDrawCalls(const FrameDrawList& list) {
    int calls = 0;
    for (const CameraPass& c : list.cameras) {
        calls += static_cast<int>(c.opaque.size() + c.transparent.size() + c.particles.size());
        calls += c.clear == CameraClear::Color && c.sky.a > 0;
        calls += c.shadows.empty() ? 0 : 2;
        calls += Runs(c.quads);
        // Lines split by depth test, costing at most two calls per camera.
        bool withDepth = false, withoutDepth = false;
        for (const DebugLine& l : c.lines) (l.depthTest ? withDepth : withoutDepth) = true;
        calls += withDepth + withoutDepth;
        for (const OutlineDraw& o : c.outlines) calls += 2 * static_cast<int>(o.batches.size());
    }
    calls += Runs(list.ui);
    if (!list.overlayLines.empty()) calls += 1;
    if (!list.banner.empty()) calls += 1;
    return calls;
}

float OverlayTextSize(int width, int height) {
    // A 540 × 960 screen gives 19.44; the floor of 14 applies below about 389 pixels.
    return std::max(14.0f, 0.036f * static_cast<float>(std::min(width, height)));
}

}  // namespace kiln
