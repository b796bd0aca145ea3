/*
 * Turns the world into a frame's draw list and hands it to the backend. OnRender starts the work:
 * BuildFrame adds a pass for each camera in draw order, then lets the overlay builders add to the
 * list, then appends statistics and the paused banner. The world is told of this system on
 * construction and again on destruction, so it must outlive the system.
 */
#include "kiln/render/RenderSystem.h"

#include "kiln/core/Transform.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/render/pass/PassGathering.h"

#include <fmt/format.h>

namespace kiln {

RenderSystem::RenderSystem(World& w) : world(w) {
    world.AddSystem(*this);
}

RenderSystem::~RenderSystem() {
    world.RemoveSystem(*this);
}

// The first match wins. An unknown name gives 0, the same answer as the first layer, so a caller
// cannot tell the two apart.
int RenderSystem::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    return 0;
}

CameraPass RenderSystem::BuildCameraPass(const Camera& camera) const {
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.position = camera.GetTransform().Position();
    pass.pixelRect = camera.PixelRect();
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.sky = camera.skyColor;
    pass.marksVisible = marksVisible;
    pass.lighting = pass::SceneLighting(world);

    const pass::PassInput in{world, camera, *this};
    pass::GatherMeshes(in, pass);
    pass::GatherParticles(in, pass);
    pass::GatherWorldQuads(in, pass);
    pass.shadows = pass::GatherShadows(in);
    if (const DebugLines* lines = world.FindService<DebugLines>()) pass.lines = lines->Lines();
    pass::GatherOutlines(in, pass);
    return pass;
}

std::vector<ShadowBlob> RenderSystem::ShadowsSeenBy(const Camera& camera) const {
    return pass::GatherShadows({world, camera, *this});
}

FrameDrawList RenderSystem::BuildFrame() const {
    FrameDrawList list;
    const Screen& screen = world.Service<Screen>();
    list.width = screen.Width();
    list.height = screen.Height();
    for (const Camera* cam : Camera::AllInDrawOrder(world)) list.cameras.push_back(BuildCameraPass(*cam));
    for (const OverlayBuilder& b : overlayBuilders) b(list);
    if (statsVisible) {
        // The draw call count is stored only after DrawFrame, so the number shown belongs to the
        // frame drawn before this one.
        list.overlayLines.push_back(fmt::format("frame {:.2f} ms", frameMilliseconds));
        list.overlayLines.push_back(fmt::format("draw calls {}", lastDrawCalls));
    }
    if (pausedBanner) list.banner = "Paused";
    return list;
}

void RenderSystem::OnRender() {
    // Without a backend no frame is built, so the overlay builders do not run either.
    if (!backend) return;
    FrameDrawList list = BuildFrame();
    backend->DrawFrame(list);
    lastDrawCalls = backend->LastDrawCalls();
}

}  // namespace kiln
