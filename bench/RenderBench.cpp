// Drawing many bricks: the draw list build (headless) and whole frames under the software
// renderer (SDL's offscreen driver on Mesa's llvmpipe). Bricks come in two sizes and four
// colours (private material copies), all in view of one camera.

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Camera.h"
#include "kiln/render/GlBackend.h"
#include "kiln/render/Light.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using namespace kiln;

// Holds for both field sizes, 1,000 and 10,000 bricks, so a count that grows with the number of
// bricks ends in an error, not just a slower time.
constexpr int MaxDrawCalls = 20;

/// A square field of bricks on a ground, seen whole by the main camera.
struct BrickField {
    std::shared_ptr<Material> white = std::make_shared<Material>();
    std::shared_ptr<Material> grass = std::make_shared<Material>();
    World world;
    Camera* camera = nullptr;
    bool allInView = true;

    explicit BrickField(int bricks) {
        grass->color = {0.4f, 0.7f, 0.3f, 1};
        // Rounded up so the grid holds every brick: 1,000 bricks give a side of 32 and an extent
        // of 35.2, with the last row partly empty.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bricks))));
        float extent = static_cast<float>(side) * 1.1f;
        SceneObject& camObject = world.CreateObject("Camera");
        // A portrait view is narrow (about 36 degrees across), so the camera stands high.
        Vec3 eye{0, extent * 1.8f, -extent * 0.5f};
        // The direction from the eye to the origin is -eye, so the camera looks at the middle of
        // the field.
        camObject.GetTransform().SetPositionAndRotation(eye, LookRotation(-eye));
        camera = &camObject.AddComponent<Camera>();
        camera->main = true;
        // The origin lies about 1.87 extents from the eye, so four extents keep the far edge of
        // the field inside the clip range.
        camera->farClipPlane = extent * 4;
        world.CreateObject("Sun").AddComponent<Light>().GetTransform().SetLocalEulerAngles({50, -30, 0});

        SceneObject& ground = world.CreateObject("Ground");
        MeshRenderer& g = ground.AddComponent<MeshRenderer>();
        g.mesh = MeshKind::Ground;
        g.size = {extent * 1.2f, 1, extent * 1.2f};
        g.SetSharedMaterial(grass);

        const Color colours[] = {
            {0.9f, 0.15f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}};
        for (int i = 0; i < bricks; ++i) {
            Vec3 at{(static_cast<float>(i % side) - side * 0.5f) * 1.1f, 0.2f,
                    (static_cast<float>(i / side) - side * 0.5f) * 1.1f};
            SceneObject& o = world.CreateObject("Brick");
            o.GetTransform().SetPosition(at);
            MeshRenderer& m = o.AddComponent<MeshRenderer>();
            m.mesh = MeshKind::Brick;
            // Size follows i % 2 and colour i % 4, so the two are tied: colours 0 and 2 come only
            // at half depth, 1 and 3 only at full depth, which makes four combinations, not eight.
            m.size = i % 2 ? Vec3(1, 0.4f, 1) : Vec3(1, 0.4f, 0.5f);
            m.SetSharedMaterial(white);
            m.GetMaterial().color = colours[i % 4];
            Vec3 v = camera->WorldToViewportPoint(at);
            // Tests the brick's centre; a single one outside the 0 to 1 viewport range or behind
            // the camera clears the flag for good.
            allInView &= v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0;
        }
    }
};

void DrawListBuild(benchmark::State& state) {
    BrickField field(static_cast<int>(state.range(0)));
    // The loop runs no iterations after this, so calls stays 0 and the draw call error below
    // cannot follow.
    if (!field.allInView) state.SkipWithError("not every brick is in view");
    RenderSystem& render = field.world.Service<RenderSystem>();
    int calls = 0;
    for (auto _ : state) {
        FrameDrawList list = render.BuildFrame();
        calls = CountDrawCalls(list);
        benchmark::DoNotOptimize(list.cameras.data());
    }
    state.counters["drawCalls"] = calls;
    if (calls > MaxDrawCalls) state.SkipWithError("more than 20 draw calls");
}
BENCHMARK(DrawListBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void SoftwareFrame(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    BrickField field(static_cast<int>(state.range(0)));
    if (!field.allInView) state.SkipWithError("not every brick is in view");
    std::string error;
    std::unique_ptr<Window> window = Window::Open(field.world, {}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<GlBackend> backend = GlBackend::Create({}, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem& render = field.world.Service<RenderSystem>();
    render.SetBackend(backend.get());
    for (auto _ : state) {
        field.world.RunFrame(1.0f / 60);
        // Reading a pixel waits until the frame is really drawn.
        benchmark::DoNotOptimize(backend->ReadPixels(1, 1).rgba.data());
        window->Swap();
    }
    state.counters["drawCalls"] = render.LastDrawCalls();
    if (render.LastDrawCalls() > MaxDrawCalls) state.SkipWithError("more than 20 draw calls");
    // The backend is destroyed before the field's world, so the render system must let go of the
    // pointer here.
    render.SetBackend(nullptr);
}
// llvmpipe draws on worker threads, whose work the main thread's CPU time would miss, so wall time
// counts.
BENCHMARK(SoftwareFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
