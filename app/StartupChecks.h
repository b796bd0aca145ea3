#pragma once
/// What the game needs to start, beyond each content file being well formed on its own.

#include "kiln/content/ContentError.h"

#include <vector>

namespace kiln {
class ContentStore;
}

namespace brickworks {

/// Builds the loading scene and the game scene "Main" without running them and checks that the
/// loading scene has its loader, that "Main" holds each single component the game reaches
/// through `Instance()` (Main, SaveGameManager, UiManager) and a LevelMode whose LevelGenerator
/// lists at least one level, each entry naming a level template. Each problem is logged as it
/// is found, located by file; returns them all.
std::vector<kiln::ContentError> CheckGameCanStart(kiln::ContentStore& content);

}  // namespace brickworks
