#pragma once
/// `HeadlessLevel`: one level started headless on a content folder, as `brickworks --headless
/// --level N` starts it, in a World of its own (with its class registry and content store).
/// For the tools and benchmarks that need a shipped level running: the navigation mesh bake,
/// `bench/level-start`.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "game/boot/Boot.h"

class Level;
namespace kiln {
class World;
}

namespace game {

class HeadlessLevel {
public:
    /// Boots the game on `contentDir` at level `levelNr` (counted from 1) with `coins`, its
    /// random generator seeded with `seed` (the save file in `options.saveDir` is left alone).
    /// `Booted` says whether the first scene could be built.
    HeadlessLevel(const std::filesystem::path& contentDir, int levelNr, const BootOptions& options,
                  std::uint64_t seed = 1, int coins = 0);
    ~HeadlessLevel();

    bool Booted() const { return booted; }
    kiln::World& World();

    /// One frame of `step` seconds; false when a scene load failed.
    bool RunFrame(float step = 1.0f / 60.0f);
    /// Runs frames until the level is built, at most `maxFrames`; false (logged) when it is not.
    bool RunUntilBuilt(int maxFrames);
    /// The level built, or nullptr.
    Level* CurrentLevel();
    /// The levels in the shipped list (0 before the game mode is there).
    int LevelCount();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
    bool booted = false;
};

}  // namespace game
