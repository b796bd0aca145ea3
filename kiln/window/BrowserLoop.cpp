#include "kiln/window/BrowserLoop.h"

#include "kiln/audio/Audio.h"
#include "kiln/audio/OpenAlAudioDevice.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Vibration.h"
#include "kiln/render/GlBackend.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/BrowserWindow.h"
#include "kiln/window/RenderScale.h"
#include "kiln/window/WindowOverlay.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kiln {
namespace {

/// The page's vibrate call (phones buzz; browsers without a motor ignore it).
class BrowserVibration : public VibrationBackend {
public:
    void Pulse(float seconds) override { emscripten_vibrate(static_cast<int>(seconds * 1000.0f + 0.5f)); }
};

// The render scale's limits: at least 0.75 drawing-buffer pixels per CSS pixel (blurry but
// playable), at most the device's pixel ratio and never past 3 (a sharper picture than that is
// not seen on a phone). It starts at 2 or the device's ratio, if lower.
constexpr double ScaleFloor = 0.75, ScaleCap = 3, ScaleStart = 2;

/// Everything the frames use; it lives until the page is closed.
struct BrowserRun {
    std::shared_ptr<void> owner;
    World* world = nullptr;
    std::unique_ptr<BrowserWindow> window;
    std::unique_ptr<GlBackend> backend;
    GlBackendOptions glOptions;
    std::optional<RenderScale> scale;  ///< none: fixed by the page's address
    double lastMs = 0;
    bool drawnOnce = false;
    bool pausedShown = false;  ///< the "Paused" picture is up
    struct {
        double intervalMs = 0, workMs = 0;
        int frames = 0;
    } stats;  ///< of the frames since the last publication
    bool stopped = false;
    WindowOverlay* overlay = nullptr;
    std::function<void(float&)> beforeFrame;
};

/// The page's frame figures, for whoever looks (the browser test prints them): the last
/// window's mean frame interval and game work in milliseconds, and the render scale.
EM_JS(void, PublishFrameStats, (double intervalMs, double workMs, double scale, int width, int height), {
    Module['frameStats'] =
        {intervalMs : intervalMs, workMs : workMs, scale : scale, width : width, height : height};
});

/// The page's timeline gets "brickworks-first-frame" when the first frame has run (what the
/// load benchmark measures).
EM_JS(void, MarkFirstFrame, (), { performance.mark('brickworks-first-frame'); });

/// A lost context takes every GPU resource with it: the back-end goes and nothing is drawn
/// (the game plays on); when the browser restores the context a new back-end builds them anew.
void FollowContext(BrowserRun& run) {
    RenderSystem& render = run.world->Service<RenderSystem>();
    if (run.window->TakeContextLost()) {
        render.SetBackend(nullptr);
        run.backend.reset();
        Log::Warning("The WebGL context was lost; the game plays on undrawn until the browser restores it");
    }
    if (run.window->TakeContextRestored()) {
        std::string error;
        run.backend = GlBackend::Create(run.glOptions, error);
        if (run.backend) {
            render.SetBackend(run.backend.get());
            if (run.overlay) {  // its GL objects went with the context too
                run.overlay->Close();
                if (!run.overlay->Open(nullptr, nullptr)) run.overlay = nullptr;
                run.window->SetOverlay(run.overlay);
            }
            Log::Info("The WebGL context was restored; meshes, textures and shaders are built again");
        } else {
            Log::Error("The WebGL context was restored but the renderer could not be built again: {}", error);
        }
    }
}

void Frame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    World& world = *run.world;
    double now = emscripten_get_now();
    if (run.window->TakeResumed()) run.lastMs = now;
    RenderSystem& render = world.Service<RenderSystem>();
    if (run.window->Paused()) {
        // No frame runs; the picture left up says so, drawn once over the last frame dimmed (a
        // hidden page gets no animation frames: it is drawn when the page is shown again while
        // still out of focus).
        if (!run.pausedShown && run.backend) {
            render.SetPausedBanner(true);
            render.DrawNow();
            run.pausedShown = true;
        }
        return;
    }
    if (run.pausedShown) {
        render.SetPausedBanner(false);
        run.pausedShown = false;
    }
    FollowContext(run);
    if (world.QuitRequested()) {
        // A page can't close itself: the game's quit ends its frames and sends the quit notice.
        if (!run.stopped) {
            run.stopped = true;
            world.NotifyQuit();
            emscripten_cancel_main_loop();
            Log::Info("The game has quit; reload the page to play again");
        }
        return;
    }
    float step = static_cast<float>((now - run.lastMs) / 1000.0);
    run.lastMs = now;
    if (run.beforeFrame) run.beforeFrame(step);
    world.RunFrame(step);
    if (run.overlay) run.overlay->Draw();
    const double work = emscripten_get_now() - now;
    if (!run.drawnOnce) {
        run.drawnOnce = true;
        MarkFirstFrame();
    }
    render.SetFrameMilliseconds(work);
    // The interval between frames holds what the GPU took too: the scale follows it.
    if (run.scale && run.scale->AddFrame(step)) run.window->SetRenderScale(run.scale->Scale());
    run.stats.workMs += work;
    run.stats.intervalMs += step * 1000.0;
    if (++run.stats.frames == RenderScale::WindowFrames) {
        PublishFrameStats(run.stats.intervalMs / run.stats.frames, run.stats.workMs / run.stats.frames,
                          run.window->RenderScale(), run.window->DrawableWidth(),
                          run.window->DrawableHeight());
        run.stats = {};
    }
}

}  // namespace

bool RunInBrowser(World& world, const BrowserLoopOptions& options, std::shared_ptr<void> owner) {
    std::string error;
    auto run = std::make_unique<BrowserRun>();
    run->owner = std::move(owner);
    run->world = &world;
    run->window = BrowserWindow::Open(world, error);
    if (!run->window) {
        Log::Error("No canvas: {}", error);
        return false;
    }
    run->glOptions.contentFolder = options.contentFolder;
    run->glOptions.fontFile = options.fontFile;
    run->backend = GlBackend::Create(run->glOptions, error);
    if (!run->backend) {
        Log::Error("No renderer: {}", error);
        return false;
    }
    const double ratio = run->window->DevicePixelRatio();
    if (options.fixedScale) {
        run->window->SetRenderScale(*options.fixedScale);
        Log::Info("Render scale {:.2f} (fixed by the page's address; the device's pixel ratio is {:.2f})",
                  *options.fixedScale, ratio);
    } else {
        const auto cap = static_cast<float>(std::min(ratio, ScaleCap));
        run->scale.emplace(static_cast<float>(std::min(ScaleFloor, ratio)), cap,
                           static_cast<float>(std::min(ratio, ScaleStart)));
        run->window->SetRenderScale(run->scale->Scale());
        Log::Info(
            "Render scale {:.2f}, adapting from {:.2f} to {:.2f} to hold 60 frames per second "
            "(the device's pixel ratio is {:.2f})",
            run->scale->Scale(), run->scale->Floor(), run->scale->Cap(), ratio);
    }
    run->window->Poll(world.Service<Input>());  // the drawing buffer at that scale
    Log::Info("Canvas {} x {}, {}", run->window->DrawableWidth(), run->window->DrawableHeight(),
              run->backend->Description());
    world.Service<Input>().SetSource(run->window.get());
    world.Service<RenderSystem>().SetBackend(run->backend.get());
    world.Service<Vibration>().SetBackend(std::make_unique<BrowserVibration>());
    if (std::unique_ptr<AudioDevice> device = OpenOpenAlAudioDevice(error)) {
        Log::Info("Sound on, {} samples per second (Web Audio; it starts at the first touch)",
                  device->SampleRate());
        world.Service<Audio>().SetDevice(std::move(device));
    } else {
        Log::Info("No sound: {}; the game runs silent", error);
    }
    run->beforeFrame = options.beforeFrame;
    if (options.overlay && options.overlay->Open(nullptr, nullptr)) {
        run->overlay = options.overlay;
        run->window->SetOverlay(options.overlay);
    }
    run->lastMs = emscripten_get_now();
    // The browser calls Frame on each animation frame; the run is handed to it for good.
    emscripten_set_main_loop_arg(Frame, run.release(), 0, EM_FALSE);
    return true;
}

}  // namespace kiln
