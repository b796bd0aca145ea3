/*
 * Lists what active customer counters still need.
 */
#include "game/authoring/autoplay/CustomerRule.h"

#include "game/customers/CustomerInventory.h"
#include "kiln/core/SceneObject.h"

void CustomerRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (CustomerInventory* counter : level.GetComponentsInChildren<CustomerInventory>()) {
        if (!counter->IsActiveAndEnabled()) continue;
        int wanted = 0;
        for (const OrderPtr& line : counter->GetStatus())
            if (line) wanted += line->amount;
        // Count less StackCount is what is still flying: lines of 3 and 2 with counts 7 and 5
        // leave 5 - 2 = 3.
        wanted -= counter->Count() - counter->StackCount();
        if (wanted > 0) out.push_back({counter, wanted});
    }
}
