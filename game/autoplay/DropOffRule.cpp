/*
 * Turns each quota with bricks remaining and an active stack into one demand.
 */
#include "game/autoplay/DropOffRule.h"

#include "game/authoring/DeliveryQuota.h"
#include "kiln/core/SceneObject.h"

void DropOffRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (DeliveryQuota* quota : level.GetComponentsInChildren<DeliveryQuota>()) {
        MachineInventory* stack = quota->stack.Get();
        if (!stack || !stack->IsActiveAndEnabled()) continue;
        // Without a kind test, MachineChain derives no machine work from this demand.
        if (int wanted = quota->Remaining(); wanted > 0) out.push_back({stack, wanted, {}, nullptr, nullptr});
    }
}
