#include "game/construct/ConstructInventory.h"

#include "game/bricks/BrickMatch.h"
#include "game/construct/Construct.h"

void ConstructInventory::Init(Construct& builder, std::span<const OrderPtr> orders) {
    construct = kiln::Ref<Construct>(&builder);
    for (const OrderPtr& order : orders) AddOrder(order);
}

int ConstructInventory::FlyingAhead(const Brick& item) const {
    // A brick that has landed (it is the newest settled one while it is placed) takes the
    // first free place; one still flying, the place after those of its kind flying before it.
    if (!stack.empty() && stack.back().Get() == &item) return 0;
    const kiln::Vec3 size = item.BrickSize();
    const kiln::Color color = item.Color();
    int ahead = 0;
    for (const kiln::Ref<Brick>& r : incoming) {
        const Brick* b = r.Get();
        if (b == &item) return ahead;
        if (b && SameBrickSize(b->BrickSize(), size) && SameColor(b->Color(), color)) ++ahead;
    }
    for (const kiln::Ref<Brick>& r : stack)
        if (r.Get() == &item) return 0;
    return ahead;  // in neither list: after every brick of its kind on the way
}

ConstructInventory::PositionAndRotation ConstructInventory::GetWantedPosition(Brick& item) {
    if (Construct* c = construct.Get()) return c->GetWantedPosition(item, FlyingAhead(item));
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
    return line->amount - flying > 0;
}

void ConstructInventory::OnItemAdded(Brick& item) {
    if (Construct* c = construct.Get()) c->Build(item);
    if (Order* line = FirstMatchingLine(item)) --line->amount;
}
