#pragma once

namespace kiln {
class ClassRegistry;
}

namespace game {

/// Makes every runtime class that the game's content names known to content files: drawing,
/// UI, input, physics, motion and animation.
void RegisterRuntimeClasses(kiln::ClassRegistry& registry);

}  // namespace game
