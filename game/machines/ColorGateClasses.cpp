/*
 * Registers the colour gate's component, separately from RegisterMachineClasses.
 */
#include "game/machines/ColorGateClasses.h"

#include "game/machines/MachineColor.h"
#include "kiln/content/ClassRegistry.h"

void RegisterColorGateClasses(kiln::ClassRegistry& registry) {
    registry.Register<MachineColor>();
}
