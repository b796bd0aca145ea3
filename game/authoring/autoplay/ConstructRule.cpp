/*
 * Lists a demand for each active construct stack whose order lines ask for more bricks than are
 * already flying to it.
 */
#include "game/authoring/autoplay/ConstructRule.h"

#include "game/construct/ConstructInventory.h"
#include "kiln/core/SceneObject.h"

void ConstructRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (ConstructInventory* stack : level.GetComponentsInChildren<ConstructInventory>()) {
        if (!stack->IsActiveAndEnabled()) continue;
        if (const int wanted = StillWanted(stack->GetStatus(), *stack); wanted > 0) out.push_back({stack, wanted});
    }
}
