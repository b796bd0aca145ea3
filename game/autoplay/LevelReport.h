#pragma once

#include <string>

/// One level as the auto-player saw it end: the line a headless run prints per level.
struct LevelReport {
    int level = 0;  ///< the level number, counted from 1
    int templateIndex = -1;  ///< its template's place in the level list
    std::string templateName;  ///< the level template's name
    double seconds = 0;  ///< game time from the level's start to its end
    int bricksDelivered = 0;  ///< bricks the player handed over
    int coins = 0;  ///< the player's coins after the level
    /// Coins paid and spent since the report before (upgrades bought on the panel before this
    /// level, and pads paid in it, are this level's spending).
    long long coinsEarned = 0, coinsSpent = 0;
    /// The upgrade levels owned, as "CarryCapacity 2 WalkSpeed 1"; empty when none are sold.
    std::string upgrades;
    std::string result;  ///< "done", "failed" or "stuck"
    int levelsInList = 0;  ///< how many level templates the list holds

    /// "level 2, template 1 'Level 2', 48.3 s, 16 bricks delivered, 10 coins, done; earned 15,
    /// spent 0; upgrades CarryCapacity 0 WalkSpeed 0 ProducerSpeed 0 MachineSpeed 0"
    std::string Line() const;
};
