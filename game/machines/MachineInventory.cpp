/*
 * Decides which bricks a machine stack takes and works out where they rest. Accepts tests room
 * first, then the intake cap, and leaves size and colour to TakesKind, which reads just the two
 * authored lists. GetWantedPosition turns a brick's layout index into a column and a height, and
 * OnItemRemoved has the stack settle again after a removal.
 */
#include "game/machines/MachineInventory.h"

#include "game/bricks/BrickMatch.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"

#include <algorithm>

void MachineInventory::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("type", type);
    v.Field("stacks", stacks);
    v.Field("acceptedBricks", acceptedBricks);
    v.Field("acceptedColors", acceptedColors);
}

std::string MachineInventory::FieldProblem() const {
    for (std::size_t i = 0; i < acceptedBricks.size(); ++i)
        if (!acceptedBricks[i])
            return fmt::format("field 'acceptedBricks' entry {} names no brick template", i);
    for (std::size_t i = 0; i < acceptedColors.size(); ++i)
        if (!acceptedColors[i]) return fmt::format("field 'acceptedColors' entry {} names no material", i);
    return {};
}

bool MachineInventory::TakesKind(kiln::Vec3 size, kiln::Color color) const {
    // A list counts as open only when it has no entries. Null entries are skipped, so a list
    // holding nothing but nulls matches no brick; FieldProblem reports such entries.
    const bool sized =
        acceptedBricks.empty() ||
        std::any_of(acceptedBricks.begin(), acceptedBricks.end(),
                    [&](const kiln::Ref<Brick>& b) { return b && SameBrickSize(b->BrickSize(), size); });
    const bool coloured = acceptedColors.empty() || std::any_of(acceptedColors.begin(), acceptedColors.end(),
                                                                [&](const kiln::Ref<kiln::Material>& m) {
                                                                    return m && SameColor(m->color, color);
                                                                });
    return sized && coloured;
}

bool MachineInventory::Accepts(Brick& item) {
    if (IsFull()) return false;
    // With no cap set, or a component that is not an IntakeCap, the cast gives null and no limit
    // applies.
    if (const auto* cap = dynamic_cast<const IntakeCap*>(intakeCap.Get()); cap && cap->IntakeRoom() <= 0)
        return false;
    return TakesKind(item.BrickSize(), item.Color());
}

MachineInventory::PositionAndRotation MachineInventory::GetWantedPosition(Brick& item) {
    const std::size_t index = LayoutIndexOf(item);
    // At least one column keeps the modulo below from dividing by zero. With 3 columns, index 7
    // goes to column 1 (7 % 3), above indices 1 and 4.
    const std::size_t columns = stacks.empty() ? 1 : stacks.size();
    const std::size_t column = index % columns;
    kiln::Transform* foot = stacks.empty() ? nullptr : stacks[column].Get();
    if (!foot) {
        // Both messages share this flag, so a stack logs one column problem however often poses
        // are asked for.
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
