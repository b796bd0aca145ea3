#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/orders/Order.h"

/// `CustomerInventory`: a customer spot's counter stack. It takes only bricks that one of the
/// current customer's order lines still wants, counting the bricks already flying to it, and
/// lowers the line as each brick lands. Every landed brick rests at the stack's own pose. The
/// spot adds the customer's line and, once every line is at 0, empties the stack and its lines.
class CustomerInventory : public Inventory<Brick> {
    KILN_OBJECT(CustomerInventory, Inventory<Brick>)
public:
    /// A new list of the current lines (a snapshot of the list; the lines themselves are
    /// shared, so their amounts stay live).
    std::vector<OrderPtr> GetStatus() const { return currentOrders; }
    void AddOrder(OrderPtr order) { currentOrders.push_back(std::move(order)); }
    /// Removes every line; the bricks stay.
    void ClearOrders() { currentOrders.clear(); }

    /// The stack's own world pose, whatever the brick.
    PositionAndRotation GetWantedPosition(Brick& item) override;
    /// True when the first line the brick matches (size and colour) wants more than the bricks
    /// of its size already in flight.
    bool Accepts(Brick& item) override;

protected:
    /// Lowers the first line of the landed brick's size (colours aside) by one.
    void OnItemAdded(Brick& item) override;

private:
    std::vector<OrderPtr> currentOrders;
};
