// brickworks in the browser: loads the content packed with the page (at /content), keeps the
// save file in the page's IndexedDB folder and hands the frames to the browser. The page's
// loading bar covers the download of the content; the game's own loading scene follows.

#include "app/StartupChecks.h"
#include "game/boot/Boot.h"
#include "game/boot/DefinedClasses.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/window/BrowserLoop.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* ContentFolder = "/content";

/// What the frames use after main() has returned.
struct WebGame {
    kiln::World world{1};  // the seed the desktop game starts with
    kiln::ClassRegistry registry;
    std::unique_ptr<kiln::ContentStore> content;
};

}  // namespace

int main() {
    auto app = std::make_shared<WebGame>();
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
    // The save folder: empty means the user data folder, which in the browser is IndexedDB's.
    game::OnAppLoad(app->world, *app->content, {});
    kiln::Log::Info("Loading scene '{}' from {}", game::FirstScene, ContentFolder);
    if (!app->world.LoadScene(game::FirstScene) || app->content->HasErrors()) {
        kiln::Log::Error("Start-up stopped: scene '{}' could not be loaded", game::FirstScene);
        return 1;
    }
    kiln::BrowserLoopOptions options;
    options.contentFolder = ContentFolder;
    kiln::World& world = app->world;
    return kiln::RunInBrowser(world, options, std::move(app)) ? 0 : 1;
}
