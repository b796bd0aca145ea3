#include "kiln/window/BrowserLoop.h"

#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Vibration.h"
#include "kiln/render/GlBackend.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/BrowserWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace kiln {
namespace {

/// The page's vibrate call (phones buzz; browsers without a motor ignore it).
class BrowserVibration : public VibrationBackend {
public:
    void Pulse(float seconds) override { emscripten_vibrate(static_cast<int>(seconds * 1000.0f + 0.5f)); }
};

/// Everything the frames use; it lives until the page is closed.
struct BrowserRun {
    std::shared_ptr<void> owner;
    World* world = nullptr;
    std::unique_ptr<BrowserWindow> window;
    std::unique_ptr<GlBackend> backend;
    double lastMs = 0;
    bool stopped = false;
};

void Frame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    World& world = *run.world;
    double now = emscripten_get_now();
    if (run.window->TakeResumed()) run.lastMs = now;
    if (run.window->Paused()) return;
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
    world.RunFrame(step);
    world.Service<RenderSystem>().SetFrameMilliseconds(emscripten_get_now() - now);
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
    GlBackendOptions glOptions;
    glOptions.contentFolder = options.contentFolder;
    run->backend = GlBackend::Create(glOptions, error);
    if (!run->backend) {
        Log::Error("No renderer: {}", error);
        return false;
    }
    Log::Info("Canvas {} x {}, {}", run->window->DrawableWidth(), run->window->DrawableHeight(),
              run->backend->Description());
    world.Service<Input>().SetSource(run->window.get());
    world.Service<RenderSystem>().SetBackend(run->backend.get());
    world.Service<Vibration>().SetBackend(std::make_unique<BrowserVibration>());
    run->lastMs = emscripten_get_now();
    // The browser calls Frame on each animation frame; the run is handed to it for good.
    emscripten_set_main_loop_arg(Frame, run.release(), 0, EM_FALSE);
    return true;
}

}  // namespace kiln
