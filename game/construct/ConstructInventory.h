#pragma once

#include <cstdint>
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
/// brick is bound for a place of its kind when its pose is first asked: the first free one no
/// other brick is bound for, so the n-th brick in flight aims at the n-th free place; it lands
/// on that place whatever order the bricks land in (a place filled meanwhile frees the brick to
/// the next one).
class ConstructInventory : public Inventory<Brick> {
    KILN_OBJECT(ConstructInventory, Inventory<Brick>)
public:
    /// Keeps `owner` and appends `orders` in order. Called by the construct when it starts.
    void Init(Construct& owner, std::span<const OrderPtr> orders);

    /// A new list of the current lines (the same line objects, so amounts stay live).
    std::vector<OrderPtr> GetStatus() const { return currentOrders; }
    void AddOrder(OrderPtr order) { currentOrders.push_back(std::move(order)); }
    void ClearOrders() { currentOrders.clear(); }

    /// The ghost pose of the place the brick is bound for (see above).
    PositionAndRotation GetWantedPosition(Brick& item) override;
    /// The first line the brick matches, less the bricks of the brick's size still flying in,
    /// must stay above 0.
    bool Accepts(Brick& item) override;

protected:
    /// Builds the landed brick into its place, then lowers the first line it matches.
    void OnItemAdded(Brick& item) override;
    /// A brick taken away (its flight cancelled) is bound for no place any more.
    void OnItemRemoved(InventoryItem* item) override;

private:
    /// The first line `brick` matches in size and colour, or none.
    Order* FirstMatchingLine(const Brick& brick) const;
    /// The ghost of the place `item` is bound for, binding it first when it is not (none when
    /// no free place of its kind is left).
    Brick* PlaceFor(const Brick& item);
    void Forget(std::uint64_t brick);

    /// A brick (by id) and the place (its ghost) it is bound for.
    struct Bound {
        std::uint64_t brick = 0;
        kiln::Ref<Brick> ghost;
    };
    std::vector<Bound> places;
    std::vector<OrderPtr> currentOrders;
    kiln::Ref<Construct> construct;
};
