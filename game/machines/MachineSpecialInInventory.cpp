/*
 * Gates a machine's intake by a count shared between this stack and the machine it feeds, which
 * Start must look up before Accepts can take anything.
 */
#include "game/machines/MachineSpecialInInventory.h"

#include "game/machines/MachineConverterSpecial.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

void MachineSpecialInInventory::Start() {
    machine = kiln::Ref<MachineConverterSpecial>(Owner().GetComponentInParent<MachineConverterSpecial>());
    if (MachineConverterSpecial* m = machine.Get())
        SetMax(m->MaxBricks());
    else
        kiln::Log::Error(
            "MachineSpecialInInventory on '{}': no MachineConverterSpecial on it or above it; it takes no "
            "bricks",
            Name());
}

bool MachineSpecialInInventory::Accepts(Brick& item) {
    const MachineConverterSpecial* m = machine.Get();
    // Both counts go towards one batch: with MaxBricks 10, a BrickCount of 6 and 3 bricks here
    // make 9, so one more is taken; at 10 none is.
    return m && Count() + m->BrickCount() < m->MaxBricks() && MachineInventory::Accepts(item);
}

MachineSpecialInInventory::PositionAndRotation MachineSpecialInInventory::GetWantedPosition(Brick& /*item*/) {
    const kiln::Transform& t = GetTransform();
    return PositionAndRotation(t.Position(), t.Rotation());
}
