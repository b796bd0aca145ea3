#pragma once
/// `RenderSystem`: the frame's render step (step 8). One per World (`world.Service<RenderSystem>()`).
/// With a back-end set (the window sets its OpenGL one; tests may set a `NullRenderBackend`) it
/// builds the frame's draw list from the cameras, renderers, lights, outlines and debug lines,
/// lets the overlay builders add theirs (the UI system adds the canvases), and hands the list
/// to the back-end. Without a back-end the step does nothing, so headless runs pay nothing.
/// A camera's pass is gathered a concern at a time (kiln/render/pass: the light, meshes,
/// particles, sprites and texts in the world, shadows, outlines), each kind of renderer asked
/// for through the World's class index.
///
/// Batching: mesh instances are grouped by mesh (kind, and size for bricks and capsules) and by
/// the material's look apart from its colour (`Material::BatchKey`), colours going per
/// instance; transparent groups also by sorting layer and order.

#include "kiln/core/World.h"
#include "kiln/render/DrawList.h"
#include "kiln/render/RenderBackend.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

class Camera;

class RenderSystem : public WorldService, public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    /// Sorting layers in drawing order; a renderer naming another layer draws in the first one.
    std::vector<std::string> sortingLayers{"Default"};

    /// Where each frame's draw list goes; none (the start): frames are not drawn. Not owned:
    /// it must outlive its use here, or be set back to none first.
    void SetBackend(RenderBackend* drawTo) { backend = drawTo; }
    /// The back-end set last, or nullptr.
    RenderBackend* Backend() const { return backend; }

    using OverlayBuilder = std::function<void(FrameDrawList&)>;
    /// Adds to every frame's draw list after the scene (the UI system's canvases).
    void AddOverlayBuilder(OverlayBuilder builder) { overlayBuilders.push_back(std::move(builder)); }

    /// The F3 statistics: frame time and draw calls, drawn top-left.
    void SetStatsVisible(bool on) { statsVisible = on; }
    bool StatsVisible() const { return statsVisible; }
    /// The window's measure of the time a frame took, in milliseconds, for the statistics.
    void SetFrameMilliseconds(double ms) { frameMilliseconds = ms; }
    double FrameMilliseconds() const { return frameMilliseconds; }

    /// While the game is paused (the window lost focus) every picture drawn says "Paused".
    void SetPausedBanner(bool on) { pausedBanner = on; }
    bool PausedBanner() const { return pausedBanner; }
    /// Draws the World as it stands now, without a frame (the picture shown while paused).
    void DrawNow() { OnRender(); }

    /// Whether materials' surface marks are drawn (the colour-blind aid; off until switched on).
    void SetMarksVisible(bool on) { marksVisible = on; }
    bool MarksVisible() const { return marksVisible; }

    /// Builds the draw list for the current state of the World, without drawing it.
    FrameDrawList BuildFrame() const;
    /// The scene part of one camera's pass.
    CameraPass BuildCameraPass(const Camera& camera) const;
    int SortingLayerIndex(std::string_view name) const;
    /// The blob shadows `camera` draws, of `BlobShadow` components and of mesh renderers that
    /// cast one, lowest first (see `BlobShadow`).
    std::vector<ShadowBlob> ShadowsSeenBy(const Camera& camera) const;

    /// Draw calls of the last frame drawn (0 before any).
    int LastDrawCalls() const { return lastDrawCalls; }

    void OnRender() override;

private:
    World& world;
    RenderBackend* backend = nullptr;
    std::vector<OverlayBuilder> overlayBuilders;
    bool statsVisible = false;
    bool marksVisible = false;
    bool pausedBanner = false;
    double frameMilliseconds = 0;
    int lastDrawCalls = 0;
};

}  // namespace kiln
