// brickworks in the browser: loads the content packed with the page (at /content), keeps the
// save file in the page's IndexedDB folder and hands the frames to the browser. The page's
// loading bar covers the download of the content; the game's own loading scene follows.
//
// The page's address may ask for a run as the desktop's command line does (index.html hands its
// query on as "name=value" arguments): "?level=N" starts at level N without reading or writing
// the save file, "?autoplay" lets the auto-player play, "?scale=S" fixes the render scale
// (drawing-buffer pixels per CSS pixel) and "?trace" writes the game's event trace to
// /trace.jsonl in the page's memory.

#include "app/StartupChecks.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/boot/Boot.h"
#include "game/boot/DefinedClasses.h"
#include "game/spine/RunStart.h"
#include "game/trace/TraceFile.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/window/BrowserLoop.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#ifdef BRICKWORKS_WEB_INSPECTOR
#include "game/live/InspectorHooks.h"
#include "kiln/inspector/BrowserInspector.h"
#include "kiln/inspector/InspectorModel.h"

#include <emscripten.h>
#endif

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* ContentFolder = "/content";
constexpr const char* TracePath = "/trace.jsonl";
constexpr const char* FontFile = "/fonts/DejaVuSans.ttf";  // packed by app/web/CMakeLists.txt

/// What the frames use after main() has returned.
struct WebGame {
    kiln::World world{1};  // the seed the desktop game starts with
    kiln::ClassRegistry registry;
    std::unique_ptr<kiln::ContentStore> content;
    TraceFile trace;
#ifdef BRICKWORKS_WEB_INSPECTOR
    std::unique_ptr<kiln::InspectorModel> inspectorModel;
    std::unique_ptr<kiln::BrowserInspector> inspector;
#endif
};

/// What the page's address asks for. A value that is no such value is logged as a warning and
/// left out: a mistyped link still plays.
struct PageParameters {
    std::optional<int> level;
    bool autoplay = false;
    std::optional<float> scale;
    bool trace = false;
    bool inspector = false;  ///< the debug page's inspector open from the start
};

std::optional<int> WholeNumberIn(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// This libc++ has no from_chars for floats.
std::optional<float> NumberIn(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

PageParameters ReadPageParameters(int argc, char** argv) {
    PageParameters p;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? "" : argument.substr(equals + 1);
        if (name == "level") {
            std::optional<int> level = WholeNumberIn(value);
            if (level && *level >= 1)
                p.level = level;
            else
                kiln::Log::Warning(
                    "Page address: level={} is not a level number (1 or more); the save file decides", value);
        } else if (name == "scale") {
            std::optional<float> scale = NumberIn(value);
            if (scale && *scale >= kiln::BrowserLoopOptions::LowestScale &&
                *scale <= kiln::BrowserLoopOptions::HighestScale)
                p.scale = scale;
            else
                kiln::Log::Warning(
                    "Page address: scale={} is not a render scale from {} to {}; the scale adapts", value,
                    kiln::BrowserLoopOptions::LowestScale, kiln::BrowserLoopOptions::HighestScale);
        } else if (name == "autoplay") {
            p.autoplay = true;
        } else if (name == "trace") {
            p.trace = true;
#ifdef BRICKWORKS_WEB_INSPECTOR
        } else if (name == "inspector") {
            p.inspector = true;
#endif
        } else {
            kiln::Log::Warning(
                "Page address: '{}' is not a parameter of the game (level, scale, autoplay, trace)", name);
        }
    }
    return p;
}

#ifdef BRICKWORKS_WEB_INSPECTOR
kiln::BrowserInspector* pageInspector = nullptr;  // the page's button reaches it
#endif

}  // namespace

#ifdef BRICKWORKS_WEB_INSPECTOR
/// The debug page's "Inspector" button.
extern "C" EMSCRIPTEN_KEEPALIVE void brickworks_toggle_inspector() {
    if (pageInspector) pageInspector->SetShown(!pageInspector->Shown());
}
#endif

int main(int argc, char** argv) {
    auto app = std::make_shared<WebGame>();
    const PageParameters page = ReadPageParameters(argc, argv);
    game::RegisterAll(app->registry);
    if (std::vector<std::string> missing = game::UnregisteredClasses(app->registry); !missing.empty()) {
        for (const std::string& line : missing) kiln::Log::Error("{}", line);
        kiln::Log::Error("Start-up stopped: {} content class(es) not registered (listed above)",
                         missing.size());
        return 1;
    }
    app->content = std::make_unique<kiln::ContentStore>(app->world, app->registry, ContentFolder);
    if (!app->content->ValidateAll().empty() || !brickworks::CheckGameCanStart(*app->content).empty()) {
        kiln::Log::Error("Start-up stopped: the content in {} has errors (listed above)", ContentFolder);
        return 1;
    }
    if (page.level) {
        RunStart::Of(app->world).Choose(*page.level);
        kiln::Log::Info("Page address: starting at level {}; the save file is neither read nor written",
                        *page.level);
    }
    if (page.trace && app->trace.Open(TracePath)) app->world.SetTrace(&app->trace);
    if (page.autoplay) app->world.Service<AutoPlayer>();  // it logs a line per level
    // The save folder: empty means the user data folder, which in the browser is IndexedDB's.
    game::OnAppLoad(app->world, *app->content, {});
    kiln::Log::Info("Loading scene '{}' from {}", game::FirstScene, ContentFolder);
    if (!app->world.LoadScene(game::FirstScene) || app->content->HasErrors()) {
        kiln::Log::Error("Start-up stopped: scene '{}' could not be loaded", game::FirstScene);
        return 1;
    }
    kiln::BrowserLoopOptions options;
    options.contentFolder = ContentFolder;
    options.fontFile = FontFile;
    options.fixedScale = page.scale;
#ifdef BRICKWORKS_WEB_INSPECTOR
    app->inspectorModel = std::make_unique<kiln::InspectorModel>(app->world, *app->content, app->registry);
    game::ConnectInspector(*app->inspectorModel);
    app->inspector = std::make_unique<kiln::BrowserInspector>(app->world, *app->inspectorModel);
    pageInspector = app->inspector.get();
    options.overlay = pageInspector;
    options.beforeFrame = [model = app->inspectorModel.get()](float& step) { model->BeforeFrame(step); };
    app->inspector->SetShown(page.inspector);  // "?inspector" opens it from the start
#endif
    kiln::World& world = app->world;
    return kiln::RunInBrowser(world, options, std::move(app)) ? 0 : 1;
}
