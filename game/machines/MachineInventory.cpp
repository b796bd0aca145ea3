#include "game/machines/MachineInventory.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"

void MachineInventory::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("type", type);
    v.Field("stacks", stacks);
}

MachineInventory::PositionAndRotation MachineInventory::GetWantedPosition(Brick& item) {
    const std::size_t index = LayoutIndexOf(item);
    const std::size_t columns = stacks.empty() ? 1 : stacks.size();
    const std::size_t column = index % columns;
    kiln::Transform* foot = stacks.empty() ? nullptr : stacks[column].Get();
    if (!foot) {
        if (!columnProblemLogged) {
            columnProblemLogged = true;
            if (stacks.empty())
                kiln::Log::Error(
                    "MachineInventory on '{}': field 'stacks' is empty; bricks stack on the inventory itself",
                    Name());
            else
                kiln::Log::Error(
                    "MachineInventory on '{}': field 'stacks' entry {} names no transform; bricks of that "
                    "column stack on the inventory itself",
                    Name(), column);
        }
        foot = &GetTransform();
    }
    kiln::Vec3 position = foot->Position();
    position.y = LayoutHeightSum(position.y, index, column, columns);
    return PositionAndRotation(position, foot->Rotation());
}

void MachineInventory::OnItemRemoved(InventoryItem* /*item*/) {
    DropIntoPlace(RemovedAt());
}
