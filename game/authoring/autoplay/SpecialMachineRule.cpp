/*
 * Turns unfinished construct orders for special bricks into demands on the intakes of special
 * machines. The orders act only as a switch: their total is compared with zero, while each
 * machine's demand is sized by its own batch.
 */
#include "game/authoring/autoplay/SpecialMachineRule.h"

#include "game/construct/ConstructInventory.h"
#include "game/machines/MachineConverterSpecial.h"
#include "kiln/core/SceneObject.h"

namespace {

int SpecialBricksWanted(kiln::SceneObject& level) {
    int wanted = 0;
    for (ConstructInventory* stack : level.GetComponentsInChildren<ConstructInventory>())
        for (const OrderPtr& line : stack->GetStatus())
            if (line && line->brick && line->brick->special) wanted += line->amount;
    return wanted;
}

}  // namespace

void SpecialMachineRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    if (SpecialBricksWanted(level) == 0) return;
    for (MachineConverterSpecial* machine : level.GetComponentsInChildren<MachineConverterSpecial>()) {
        MachineInventory* intake = machine->inputInventory.Get();
        MachineInventory* output = machine->outputInventory.Get();
        if (!intake || !intake->IsActiveAndEnabled()) continue;
        if (output && output->Count() > 0) continue;  // one is made already: fetch that instead
        // With MaxBricks() 10, BrickCount() 3 and 2 bricks in the intake, 5 are lacking; a
        // complete batch gives 0 and no demand.
        const int lacking = machine->MaxBricks() - machine->BrickCount() - intake->Count();
        if (lacking > 0) out.push_back({intake, lacking});
    }
}
