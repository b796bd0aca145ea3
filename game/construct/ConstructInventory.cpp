/*
 * Guards a construct's stack: the order lines decide whether a brick may fly in, and the construct
 * decides where it rests. Accepts reads the lines without changing them; OnItemAdded lowers one
 * once the brick has landed.
 */
#include "game/construct/ConstructInventory.h"

#include "game/bricks/BrickMatch.h"
#include "game/construct/Construct.h"

void ConstructInventory::Init(Construct& builder, std::span<const OrderPtr> orders) {
    construct = kiln::Ref<Construct>(&builder);
    for (const OrderPtr& order : orders) AddOrder(order);
}

ConstructInventory::PositionAndRotation ConstructInventory::GetWantedPosition(Brick& item) {
    if (Construct* c = construct.Get()) return c->GetWantedPosition(item);
    // Not started yet: there are no places, so the brick rests on the stack itself.
    return PositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
}

Order* ConstructInventory::FirstMatchingLine(const Brick& brick) const {
    for (const OrderPtr& order : currentOrders)
        if (order && BrickMatchesOrder(brick, *order)) return order.get();
    return nullptr;
}

bool ConstructInventory::Accepts(Brick& item) {
    const Order* line = FirstMatchingLine(item);
    if (!line) return false;
    const kiln::Vec3 size = item.BrickSize();
    int flying = 0;
    for (const kiln::Ref<Brick>& r : incoming)
        if (const Brick* b = r.Get(); b && SameBrickSize(b->BrickSize(), size)) ++flying;
    // A line of 3 with two bricks of this size in the air gives 3 - 2 = 1 and accepts; a third in
    // the air gives 0 and refuses.
    return line->amount - flying > 0;
}

void ConstructInventory::OnItemAdded(Brick& item) {
    if (Construct* c = construct.Get()) c->Build(item);
    if (Order* line = FirstMatchingLine(item)) --line->amount;
}
