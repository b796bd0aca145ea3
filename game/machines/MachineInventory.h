#pragma once

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"

#include "kiln/content/EnumNames.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

#include <vector>

/// `MachineInventory`: a machine stack. An input stack takes bricks from the player; the
/// player takes bricks off an output stack. Bricks are dealt to the columns in turn (brick 0
/// to column 0, brick 1 to column 1, ..., brick n to column 0 again) and each rests on the
/// bricks dealt to its column before it; arriving bricks count in the dealing. When a brick is
/// taken from below others, the settled bricks above the gap drop into their new places.
class MachineInventory : public Inventory<Brick> {
    KILN_OBJECT(MachineInventory, Inventory<Brick>)
public:
    enum class InventoryType { Input = 0, Output = 1 };

    InventoryType type = InventoryType::Input;
    /// The columns: each transform is the world pose of a column's foot; at least one.
    std::vector<kiln::Ref<kiln::Transform>> stacks;

    void Reflect(kiln::FieldVisitor& v) override;

    bool IsInput() const { return type == InventoryType::Input; }
    bool IsOutput() const { return type == InventoryType::Output; }

    /// The foot of the item's column raised by the heights of the bricks dealt to that column
    /// before it, with the column's rotation. The brick's origin goes on the column (no
    /// centring on its box). A missing column is logged once and this stack's own transform
    /// stands in for it.
    PositionAndRotation GetWantedPosition(Brick& item) override;

protected:
    /// Bricks above a taken one drop into place: a player takes bricks off an output stack
    /// from below, and what is left must stay within reach.
    void OnItemRemoved(InventoryItem* item) override;

private:
    bool columnProblemLogged = false;
};

KILN_ENUM(MachineInventory::InventoryType, "Input", "Output")
