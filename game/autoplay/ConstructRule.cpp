/*
 * Walks the construct stacks under the level and passes each active one's status to AddLineDemands
 * with the caller's list.
 */
#include "game/autoplay/ConstructRule.h"

#include "game/construct/ConstructInventory.h"
#include "kiln/core/SceneObject.h"

void ConstructRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (ConstructInventory* stack : level.GetComponentsInChildren<ConstructInventory>())
        if (stack->IsActiveAndEnabled()) AddLineDemands(stack->GetStatus(), *stack, out);
}
