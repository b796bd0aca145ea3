#include "game/authoring/autoplay/ConstructRule.h"

#include "game/construct/ConstructInventory.h"
#include "kiln/core/SceneObject.h"

void ConstructRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (ConstructInventory* stack : level.GetComponentsInChildren<ConstructInventory>()) {
        if (!stack->IsActiveAndEnabled()) continue;
        int wanted = 0;
        for (const OrderPtr& line : stack->GetStatus())
            if (line) wanted += line->amount;
        wanted -= stack->Count() - stack->StackCount();
        if (wanted > 0) out.push_back({stack, wanted});
    }
}
