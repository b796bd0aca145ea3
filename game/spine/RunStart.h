#pragma once
/// `RunStart`: how this run starts when the command line chooses it (`--level N`, a replay)
/// instead of the save file: the level number and the coins. Such a run neither reads nor
/// writes "savegame.json", so trying a level leaves the player's progress as it was. Set by the
/// app before the first scene loads; read by `SaveGameManager` and the coin bank.

#include <optional>

#include "kiln/core/World.h"

class RunStart : public kiln::WorldService {
public:
    explicit RunStart(kiln::World&) {}

    static RunStart& Of(kiln::World& world) { return world.Service<RunStart>(); }

    /// Start at `level` (counted from 1) with `coins`, leaving the save file alone.
    void Choose(int level, int coins = 0) {
        chosenLevel = level;
        chosenCoins = coins;
    }
    /// The level chosen for this run, or nullopt when the save file decides.
    std::optional<int> Level() const { return chosenLevel; }
    int Coins() const { return chosenCoins; }
    bool LeavesSaveAlone() const { return chosenLevel.has_value(); }

private:
    std::optional<int> chosenLevel;
    int chosenCoins = 0;
};
