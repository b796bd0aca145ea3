/*
 * Goes through the customer counters under the level and hands each active one's status to
 * AddLineDemands with the caller's list.
 */
#include "game/autoplay/CustomerRule.h"

#include "game/customers/CustomerInventory.h"
#include "kiln/core/SceneObject.h"

void CustomerRule::AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const {
    for (CustomerInventory* counter : level.GetComponentsInChildren<CustomerInventory>())
        if (counter->IsActiveAndEnabled()) AddLineDemands(counter->GetStatus(), *counter, out);
}
