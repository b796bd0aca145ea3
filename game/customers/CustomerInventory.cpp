/*
 * Counts a customer's order down as bricks arrive: Accepts weighs the first matching line against
 * the bricks still in the air, and OnItemAdded lowers a line once a brick has landed. The lines
 * are shared objects, so holders of an earlier GetStatus list see the new amounts.
 */
#include "game/customers/CustomerInventory.h"

#include <algorithm>

#include "game/bricks/BrickMatch.h"
#include "game/bricks/BrickTrace.h"

CustomerInventory::PositionAndRotation CustomerInventory::GetWantedPosition(Brick& /*item*/) {
    kiln::Transform& t = GetTransform();
    return PositionAndRotation(t.Position(), t.Rotation());
}

bool CustomerInventory::Accepts(Brick& item) {
    auto line = std::find_if(currentOrders.begin(), currentOrders.end(),
                             [&](const OrderPtr& order) { return order && BrickMatchesOrder(item, *order); });
    if (line == currentOrders.end()) return false;
    const kiln::Vec3 size = item.BrickSize();
    const auto flying = std::count_if(incoming.begin(), incoming.end(), [&](const kiln::Ref<Brick>& b) {
        return b && SameBrickSize(b->BrickSize(), size);
    });
    return (*line)->amount - static_cast<int>(flying) > 0;
}

void CustomerInventory::OnItemAdded(Brick& item) {
    const kiln::Vec3 size = item.BrickSize();
    for (const OrderPtr& order : currentOrders) {
        if (order && order->brick && SameBrickSize(order->brick->BrickSize(), size)) {
            --order->amount;
            if (TraceEvent e{GetWorld(), "order_line_lowered"}) {
                SetBrickFields(e, item);
                e.SetPath("stack", Owner()).Set("amount", order->amount);
            }
            // Stops at the first line of this size, so one brick is never counted against two
            // lines.
            return;
        }
    }
}
