/*
 * Starts one level without a window in a world of its own and steps it frame by frame. The
 * constructor fills the class registry, records the level and coins in the world, then boots;
 * later calls only run frames or look up the level mode in that world, so a missing mode reads as
 * no level and zero levels.
 */
#include "game/boot/HeadlessLevel.h"

#include "game/spine/LevelGenerator.h"
#include "game/spine/LevelMode.h"
#include "game/spine/RunStart.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace game {

struct HeadlessLevel::Parts {
    explicit Parts(std::uint64_t seed) : world(seed) {}
    kiln::World world;
    kiln::ClassRegistry registry;
    // Built from `world` and `registry`, so it is declared last: members are destroyed in reverse
    // order, and the store goes first.
    std::unique_ptr<kiln::ContentStore> store;
};

HeadlessLevel::HeadlessLevel(const std::filesystem::path& contentDir, int levelNr, const BootOptions& options,
                             std::uint64_t seed, int coins)
    : parts(std::make_unique<Parts>(seed)) {
    RegisterAll(parts->registry);
    parts->store = std::make_unique<kiln::ContentStore>(parts->world, parts->registry, contentDir);
    // The choice of level and coins is in the world before `Boot` runs.
    RunStart::Of(parts->world).Choose(levelNr, coins);
    booted = Boot(parts->world, *parts->store, options);
}

// Defined here, where `Parts` is complete, because the `unique_ptr` must be able to delete it.
HeadlessLevel::~HeadlessLevel() = default;

kiln::World& HeadlessLevel::World() {
    return parts->world;
}

bool HeadlessLevel::RunFrame(float step) {
    parts->world.RunFrame(step);
    return !parts->world.LoadFailed();
}

Level* HeadlessLevel::CurrentLevel() {
    LevelMode* mode = parts->world.FindFirst<LevelMode>();
    return mode ? mode->CurrentLevel() : nullptr;
}

bool HeadlessLevel::RunUntilBuilt(int maxFrames) {
    for (int i = 0; i < maxFrames && !CurrentLevel(); ++i)
        if (!RunFrame()) return false;
    // Looks again because the loop can end on its count: with `maxFrames` 1, a level built in that
    // one frame is found only here.
    if (CurrentLevel()) return true;
    kiln::Log::Error("The level was not built within {} frames", maxFrames);
    return false;
}

int HeadlessLevel::LevelCount() {
    LevelMode* mode = parts->world.FindFirst<LevelMode>();
    const LevelGenerator* levels = mode ? mode->levelGenerator.Get() : nullptr;
    return levels ? static_cast<int>(levels->levels.size()) : 0;
}

}  // namespace game
