/*
 * Runs a World in a desktop window. The window opens first because the renderer needs its GL
 * context; both are then lent to the World's services as raw pointers, which are cleared again
 * before the locals that own them go. Each pass of the loop checks for a stop, waits out a pause,
 * picks a step, runs the World, then shows the picture and sleeps off the spare time. Sound joins
 * in whichever frame finds it ready.
 */
#include "kiln/window/WindowLoop.h"

#include "kiln/audio/Audio.h"
#include "kiln/audio/SdlAudioDevice.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/GlBackend.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/Window.h"
#include "kiln/window/WindowOverlay.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace kiln {

bool HasDisplay() {
    // A variable that is set but empty counts as not set, so DISPLAY="" alone gives false.
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

int RunWindowed(World& world, const WindowOptions& options) {
    std::string error;
    std::unique_ptr<Window> window =
        Window::Open(world, {options.width, options.height, options.fullscreen, options.title}, error);
    if (!window) {
        Log::Error("No window: {}", error);
        return static_cast<int>(WindowExit::NoWindow);
    }
    GlBackendOptions glOptions;
    glOptions.contentFolder = options.contentFolder;
    // Declared after the window, so it is destroyed before it, while the GL context still exists.
    std::unique_ptr<GlBackend> backend = GlBackend::Create(glOptions, error);
    if (!backend) {
        Log::Error("No renderer: {}", error);
        return static_cast<int>(WindowExit::NoRenderer);
    }
    Log::Info("Window {} x {} on '{}', {}", window->DrawableWidth(), window->DrawableHeight(),
              window->VideoDriver(), backend->Description());

    // The sound card opens while the first frames are made; the game is silent until it has.
    Audio& audio = world.Service<Audio>();
    std::optional<SdlAudioOpening> soundOpening;
    if (options.sound) soundOpening.emplace();
    // Called every frame without waiting. Once the opening has ended, with a device or without, it
    // is reset, so later calls return at the first test.
    const auto takeSound = [&] {
        std::unique_ptr<AudioDevice> device;
        if (!soundOpening || !soundOpening->Take(device, error)) return;
        if (device) {
            Log::Info("Sound on, {} samples per second", device->SampleRate());
            audio.SetDevice(std::move(device));
        } else {
            Log::Info("No sound: {}; the game runs silent", error);
        }
        soundOpening.reset();
    };

    Input& input = world.Service<Input>();
    RenderSystem& render = world.Service<RenderSystem>();
    input.SetSource(window.get());
    render.SetBackend(backend.get());
    if (options.overlay) window->SetOverlay(options.overlay);

    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    int exitCode = static_cast<int>(WindowExit::Ok);
    for (int frame = 1; !world.QuitRequested(); ++frame) {
        if (options.stopRequested && options.stopRequested()) break;
        // Losing focus stops game time and input until it comes back; the wait is no frame
        // and adds nothing to the next step.
        if (window->Paused()) {
            // The picture left up says so.
            render.SetPausedBanner(true);
            render.DrawNow();
            window->Swap();
            window->WaitWhilePaused(input, options.stopRequested);
            render.SetPausedBanner(false);
            // Restarts the clock, so the first step after a ten-second pause is close to 0 rather
            // than 10.
            last = SteadyClock::now();
            // The wait also ends on a quit or stop request; without this check one more frame
            // would run.
            if (world.QuitRequested() || (options.stopRequested && options.stopRequested())) break;
        }
        auto start = SteadyClock::now();
        float step = options.fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(start - last).count();
        last = start;
        // The step is passed by reference, so a changed value is what RunFrame gets.
        if (options.beforeFrame && !options.beforeFrame(step)) break;
        takeSound();
        world.RunFrame(step);
        if (options.overlay) options.overlay->Draw();
        // Frames count from 1: with a limit of 3, the third pass is the last.
        bool lastFrame = options.frames > 0 && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            const Screen& screen = world.Service<Screen>();
            // Read before Swap, after which the back buffer's contents are undefined.
            ImagePixels picture = backend->ReadPixels(screen.Width(), screen.Height());
            if (WritePng(options.screenshot, picture, error)) {
                Log::Info("Screenshot of frame {} written to '{}'", frame, options.screenshot.string());
            } else {
                Log::Error("Screenshot: {}", error);
                exitCode = static_cast<int>(WindowExit::ScreenshotFailed);
            }
        }
        window->Swap();
        // Taken before the sleep, so the pacing wait is not counted as work.
        auto worked = SteadyClock::now() - start;
        render.SetFrameMilliseconds(std::chrono::duration<double, std::milli>(worked).count());
        if (lastFrame) break;
        if (!options.fixedStep) {
            int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
            // The deadline counts from the frame's start: at 60 fps, 5 ms of work leaves about
            // 11.7 ms of sleep, and a late frame doesn't sleep.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(
                                                      std::chrono::duration<double>(1.0 / fps)));
        }
    }

    // Sent while window, renderer and sound are still attached.
    world.NotifyQuit();
    if (options.overlay) window->SetOverlay(nullptr);
    audio.SetDevice(nullptr);
    render.SetBackend(nullptr);
    input.SetSource(nullptr);
    return exitCode;
}

}  // namespace kiln
