/*
 * Registers the colour gate's component class with the given registry.
 */
#include "game/colorgate/ColorGateClasses.h"

#include "game/colorgate/MachineColor.h"
#include "kiln/content/ClassRegistry.h"

void RegisterColorGateClasses(kiln::ClassRegistry& registry) {
    registry.Register<MachineColor>();
}
