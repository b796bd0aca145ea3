/*
 * Maps a level number of any size to one of the listed templates; GetLevelFab gets the slot from
 * LevelIndex and reports an empty list or entry.
 */
#include "game/spine/LevelGenerator.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"

void LevelGenerator::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("testLevel", testLevel);
    v.Field("levels", levels);
}

int LevelGenerator::LevelIndex(int levelNr) const {
    int n = static_cast<int>(levels.size());
    if (n == 0) return -1;
    // With 3 templates, level 5 gives 4 % 3 = 1. Numbers below 1 are caught first, because (0 - 1)
    // % 3 is -1 in C++, the value that means an empty list.
    return levelNr < 1 ? 0 : (levelNr - 1) % n;
}

Level* LevelGenerator::GetLevelFab(int levelNr) const {
    int index = LevelIndex(levelNr);
    if (index < 0) {
        kiln::Log::Error("LevelGenerator '{}' lists no levels: there is nothing to build for level {}",
                         Name(), levelNr);
        return nullptr;
    }
    Level* fab = levels[static_cast<std::size_t>(index)].Get();
    if (!fab)
        kiln::Log::Error("LevelGenerator '{}': levels[{}] names no level (level {})", Name(), index, levelNr);
    return fab;
}
