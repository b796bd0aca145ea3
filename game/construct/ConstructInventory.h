#pragma once

#include <span>
#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/orders/Order.h"
#include "kiln/core/Ref.h"

class Construct;

/// `ConstructInventory`: the stack of a construct. It takes only a brick that one of the
/// construct's order lines still needs, counting the bricks already flying in: a line of 2
/// with two bricks of that size in the air refuses more until they land. The in-flight count
/// looks at sizes alone, so bricks of one size in another colour hold a line back too. Each
/// brick in flight aims at the free place of its kind after those that the bricks of its kind
/// flying in before it will fill (the n-th brick in flight at the n-th free place); on landing
/// it takes the first free place of its kind, which, as bricks land in the order they left,
/// is the one it aimed at.
class ConstructInventory : public Inventory<Brick> {
    KILN_OBJECT(ConstructInventory, Inventory<Brick>)
public:
    /// Keeps `owner` and appends `orders` in order. Called by the construct when it starts.
    void Init(Construct& owner, std::span<const OrderPtr> orders);

    /// A new list of the current lines (the same line objects, so amounts stay live).
    std::vector<OrderPtr> GetStatus() const { return currentOrders; }
    void AddOrder(OrderPtr order) { currentOrders.push_back(std::move(order)); }
    void ClearOrders() { currentOrders.clear(); }

    /// The ghost pose of the free place of the brick's kind that it fills: the first one once
    /// it has landed, the n-th while it is the n-th of its kind in flight.
    PositionAndRotation GetWantedPosition(Brick& item) override;
    /// The first line the brick matches, less the bricks of the brick's size still flying in,
    /// must stay above 0.
    bool Accepts(Brick& item) override;

protected:
    /// Builds the landed brick into its place, then lowers the first line it matches.
    void OnItemAdded(Brick& item) override;

private:
    /// The first line `brick` matches in size and colour, or none.
    Order* FirstMatchingLine(const Brick& brick) const;
    /// How many free places of `item`'s kind the bricks flying in before it will fill.
    int FlyingAhead(const Brick& item) const;

    std::vector<OrderPtr> currentOrders;
    kiln::Ref<Construct> construct;
};
