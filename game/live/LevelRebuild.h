#pragma once
/// Building the current level again while the game runs, for content that changed on disk.

#include <string>

class LevelMode;

namespace game {

struct LevelRebuilt {
    bool built = false;  ///< a level was there and was built again
    bool characterKept = false;  ///< the new character stands where the old one stood
    int carriedBricks = 0;  ///< bricks carried over onto the new character
};

/// Builds the level mode's current level again from its template (`LevelMode::Restart`).
/// With `keepCharacter` the new level's character is put where the old one stood, facing the
/// same way, carrying the old one's settled bricks (the bricks themselves, taken off before the
/// old level goes); without it the level starts as a restart starts it.
LevelRebuilt RebuildLevel(LevelMode& mode, bool keepCharacter);

}  // namespace game
