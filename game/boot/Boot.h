#pragma once
/// How the app starts the game. The app owns the World, a `kiln::ClassRegistry` filled by
/// `RegisterAll` and a `kiln::ContentStore` on the content folder (which builds scenes for the
/// World); then `Boot` runs the app-load steps and loads the first scene (or the app runs
/// `OnAppLoad` and loads a scene of its choice), and the app runs frames. It passes the
/// platform's pause and resume notices on (`World::NotifyPause`); ending the run, it sends the
/// quit notice (`World::NotifyQuit`), which saves the level number.

#include <cstddef>
#include <filesystem>

namespace kiln {
class ClassRegistry;
class ContentStore;
class World;
}  // namespace kiln

namespace game {

/// The scene the app loads first: it loads "Main" with a progress bar.
inline constexpr const char* FirstScene = "Loading";

/// Every class of the base library and of the game that content files may name.
void RegisterAll(kiln::ClassRegistry& registry);

struct BootOptions {
    /// Where "savegame.json" lives (`--save-dir`); empty: the user data folder.
    std::filesystem::path saveDir;
    /// Scene objects built per frame while a scene loads in the background: the loading bar
    /// follows a long load over several frames, and a short one (today's "Main") is done in one,
    /// so a windowed start-up doesn't wait a paced frame for every few objects.
    std::size_t objectsPerLoadFrame = 32;
    /// Levels' navigation meshes come from the content's baked ones (`NavMeshBakesFolder`);
    /// with this, each is built and baked there instead (`brickworks --bake-navmeshes`).
    bool bakeNavMeshes = false;
};

/// The content's folder of baked navigation meshes (kiln's `NavMeshBakes`).
inline constexpr const char* NavMeshBakesFolder = "navmesh";

/// The game's physics set-up: gravity, and the layer pairs that don't interact (customers walk
/// through each other).
inline constexpr const char* PhysicsSettingsAsset = "data/PhysicsSettings.json";

/// Hands `PhysicsSettingsAsset` to the World's physics; false (logged) when it can't be loaded.
bool ApplyPhysicsSettings(kiln::World& world, kiln::ContentStore& store);

/// The app-load steps, before any scene is loaded: makes the central event bus, applies the
/// physics settings, sets the save folder, the baked navigation meshes' folder and the load
/// pace of `store` (which builds the World's scenes).
void OnAppLoad(kiln::World& world, kiln::ContentStore& store, const BootOptions& options);

/// `OnAppLoad`, then loads `FirstScene` at once. False (the reason is in the log) when that
/// scene can't be built.
bool Boot(kiln::World& world, kiln::ContentStore& store, const BootOptions& options);

}  // namespace game
