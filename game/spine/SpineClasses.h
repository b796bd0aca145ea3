#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the game's spine known to content files: start-up, level flow, save game, settings
/// assets and the loading scene, with the handlers authored levels and panels wire ("Restart",
/// "OnLevelDone", ...).
void RegisterSpineClasses(kiln::ClassRegistry& registry);
