#include "game/construct/ConstructInventory.h"

#include "game/bricks/BrickMatch.h"
#include "game/construct/Construct.h"

#include <algorithm>

void ConstructInventory::Init(Construct& builder, std::span<const OrderPtr> orders) {
    construct = kiln::Ref<Construct>(&builder);
    for (const OrderPtr& order : orders) AddOrder(order);
}

Brick* ConstructInventory::PlaceFor(const Brick& item) {
    Construct* c = construct.Get();
    ConstructBlueprint* plan = c ? c->blueprint.Get() : nullptr;
    if (!plan) return nullptr;
    // The place it is already bound for, while that is free.
    const std::uint64_t id = item.InstanceId();
    auto bound = std::find_if(places.begin(), places.end(), [&](const Bound& b) { return b.brick == id; });
    if (bound != places.end()) {
        if (Brick* ghost = bound->ghost.Get(); ghost && plan->IsFree(ghost)) return ghost;
        places.erase(bound);
    }
    // Else the first free place of its kind that no other brick is bound for.
    std::vector<const Brick*> taken;
    for (const Bound& b : places)
        if (const Brick* ghost = b.ghost.Get()) taken.push_back(ghost);
    Brick* ghost = nullptr;
    if (!plan->TryGetNext(item, ghost, taken)) return nullptr;
    // Only a brick on its way in (or landing) is bound; one merely asked about is not.
    auto listed = [&](const std::vector<kiln::Ref<Brick>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const kiln::Ref<Brick>& r) { return r.Get() == &item; });
    };
    if (listed(incoming) || listed(stack)) places.push_back({id, kiln::Ref<Brick>(ghost)});
    return ghost;
}

ConstructInventory::PositionAndRotation ConstructInventory::GetWantedPosition(Brick& item) {
    if (Construct* c = construct.Get()) return c->PoseOf(PlaceFor(item));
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
    if (Construct* c = construct.Get()) c->BuildAt(item, PlaceFor(item));
    Forget(item.InstanceId());
    if (Order* line = FirstMatchingLine(item)) --line->amount;
}

void ConstructInventory::OnItemRemoved(InventoryItem* item) {
    if (item) Forget(item->InstanceId());
}

void ConstructInventory::Forget(std::uint64_t brick) {
    std::erase_if(places, [&](const Bound& b) { return b.brick == brick; });
}
