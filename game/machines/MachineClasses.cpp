/*
 * Registers the machine components by type only, with no named handlers. MachineColor is not among
 * them: RegisterColorGateClasses adds it, so a registry that needs every machine class must be
 * passed to both functions.
 */
#include "game/machines/MachineClasses.h"

#include "game/machines/Machine.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineConverterFlat.h"
#include "game/machines/MachineConverterSpecial.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/MachineSpecialInInventory.h"
#include "game/machines/Producer.h"

#include "kiln/content/ClassRegistry.h"

void RegisterMachineClasses(kiln::ClassRegistry& registry) {
    registry.Register<MachineInventory>();
    registry.Register<Machine>();
    registry.Register<Producer>();
    registry.Register<MachineConverterChop>();
    registry.Register<MachineConverterFlat>();
    registry.Register<MachineConverterSpecial>();
    registry.Register<MachineSpecialInInventory>();
}
