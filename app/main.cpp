// brickworks: parses the command line, loads the content and runs the game's frames, in a
// window or headless.

#include "app/HeadlessLoop.h"
#include "app/NavMeshBake.h"
#include "app/Options.h"
#include "app/PathChecks.h"
#include "app/PlaySession.h"
#include "app/QuitSignals.h"
#include "app/StartupChecks.h"
#include "game/boot/Boot.h"
#include "game/boot/DefinedClasses.h"
#include "game/live/InspectorHooks.h"
#include "game/live/LiveReload.h"
#include "game/trace/TraceFile.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/inspector/InspectorModel.h"
#include "kiln/inspector/InspectorPanel.h"
#include "kiln/window/WindowLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// --content-dir, else $BRICKWORKS_CONTENT, else the checkout's content/ that this build came from.
std::filesystem::path ContentFolder(const brickworks::Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* env = std::getenv("BRICKWORKS_CONTENT"); env && *env) return env;
    return BRICKWORKS_DEFAULT_CONTENT_DIR;
}

int Validate(kiln::ContentStore& content) {
    // Every file is checked, each broken one listing its errors, then what the game needs to
    // start (which can't be told from files that are broken, so only when they all load).
    auto errors = content.ValidateAll();
    if (errors.empty()) errors = brickworks::CheckGameCanStart(content);
    if (errors.empty()) {
        std::printf("content in %s is valid\n", content.ContentDir().c_str());
        return 0;
    }
    std::set<std::string> broken;
    for (const kiln::ContentError& e : errors) broken.insert(e.file);
    // Each error was logged as it was found; end with the count.
    std::fprintf(stderr, "%zu error(s) in %zu file(s) of %s\n", errors.size(), broken.size(),
                 content.ContentDir().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    brickworks::Options options;
    if (auto code = brickworks::ParseOptions(argc, argv, options)) return *code;
    if (!options.logFile.empty() && !kiln::Log::OpenFile(options.logFile)) return 1;
    brickworks::CatchQuitSignals();

    std::filesystem::path contentDir = ContentFolder(options);
    if (std::string problem = brickworks::FolderProblem(contentDir); !problem.empty()) {
        kiln::Log::Error("Content folder '{}' {} (set it with --content-dir)", contentDir.string(), problem);
        return 1;
    }

    if (options.bakeNavMeshes) return brickworks::BakeNavMeshes(contentDir);

    brickworks::PlaySession session;
    if (auto code = session.Prepare(options, contentDir)) return *code;

    // Declared before the World so it outlives every event the World's objects emit.
    TraceFile trace;
    kiln::World world(session.Seed());
    kiln::ClassRegistry registry;
    game::RegisterAll(registry);
    // A class the code defines but content can't name is a fault of the build, not of a level.
    if (std::vector<std::string> missing = game::UnregisteredClasses(registry); !missing.empty()) {
        for (const std::string& line : missing) kiln::Log::Error("{}", line);
        kiln::Log::Error("Start-up stopped: {} content class(es) not registered (listed above)",
                         missing.size());
        return 1;
    }
    kiln::ContentStore content(world, registry, contentDir);
    if (options.validate) return Validate(content);

    // Broken content stops start-up here rather than when a level first needs the file.
    if (!content.ValidateAll().empty() || !brickworks::CheckGameCanStart(content).empty()) {
        kiln::Log::Error("Start-up stopped: the content in {} has errors (listed above)",
                         contentDir.string());
        return 1;
    }

    if (!options.trace.empty()) {
        if (!trace.Open(options.trace)) return 1;
        world.SetTrace(&trace);
    }

    // The app-load steps (the central bus, the save folder) come before the first scene.
    game::BootOptions boot;
    boot.saveDir = options.saveDir;
    game::OnAppLoad(world, content, boot);

    bool headless = options.headless;
    if (!headless && !kiln::HasDisplay() && options.screenshot.empty()) {
        kiln::Log::Info(
            "No display found: running headless (pass --headless to say so; "
            "--screenshot FILE renders offscreen)");
        headless = true;
    }
    session.Begin(world, headless);

    std::string scene = options.scene.empty() ? std::string(game::FirstScene) : options.scene;
    kiln::Log::Info("Loading scene '{}' from {}", scene, contentDir.string());
    if (!world.LoadScene(scene) || content.HasErrors()) {
        kiln::Log::Error("Start-up stopped: scene '{}' could not be loaded", scene);
        return 1;
    }

    // Edits of the content are taken in while the game runs; a replay must see the content it
    // was recorded with, and a headless run is a test or a bot unless it asks.
    std::unique_ptr<game::LiveReload> live;
    if (options.watch.value_or(!headless && options.replay.empty() && options.screenshot.empty()))
        live = std::make_unique<game::LiveReload>(world, content, registry, brickworks::CheckGameCanStart);
    auto beforeFrame = [&](float& step) {
        if (live) live->Poll();
        return session.BeforeFrame(step);
    };

    // A screenshot needs a renderer, not a screen: with no display, SDL's offscreen driver
    // renders through EGL on the software rasteriser.
    if (!options.screenshot.empty() && !options.headless && !kiln::HasDisplay())
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

    if (headless) {
        if (!options.screenshot.empty())
            kiln::Log::Warning("--screenshot needs a window; ignored with --headless");
        brickworks::HeadlessLimits limits;
        limits.frames = options.frames;
        limits.seconds = options.seconds;
        limits.beforeFrame = beforeFrame;
        limits.finished = [&] { return session.Finished(); };
        limits.stopRequested = brickworks::StopForQuitSignal;
        return session.End(brickworks::RunHeadless(world, limits));
    }

    kiln::WindowOptions window;
    window.contentFolder = contentDir;
    if (options.frames) window.frames = static_cast<int>(*options.frames);
    // At least one frame: 0 would mean "until the window is closed".
    if (options.seconds) window.frames = std::max(1, static_cast<int>(*options.seconds * 60.0 + 0.5));
    window.screenshot = options.screenshot;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.stopRequested = brickworks::StopForQuitSignal;
    // A screenshot run steps 1/60 s per frame, so the same command gives the same picture.
    window.fixedStep = !options.screenshot.empty();
    // ...and is silent, like a headless run.
    window.sound = options.screenshot.empty();
    // The inspector (F1) is there in every window unless --no-inspector; --inspector opens it.
    kiln::InspectorModel inspectorModel(world, content, registry);
    game::ConnectInspector(inspectorModel);
    kiln::InspectorPanel inspector(world, inspectorModel);
    if (options.inspector.value_or(true)) window.overlay = &inspector;
    inspector.SetShown(options.inspector.value_or(false));
    window.beforeFrame = [&](float& step) {
        if (!beforeFrame(step)) return false;
        inspectorModel.BeforeFrame(step);
        return true;
    };
    return session.End(kiln::RunWindowed(world, window));
}
