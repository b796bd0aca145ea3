/*
 * Forwards class registration to the game module, which fills the given registry.
 */
#include "app/AppClasses.h"

#include "game/boot/Boot.h"
#include "kiln/content/ClassRegistry.h"

namespace brickworks {

void RegisterAppClasses(kiln::ClassRegistry& registry) { game::RegisterAll(registry); }

}  // namespace brickworks
