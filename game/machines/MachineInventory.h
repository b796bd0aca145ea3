#pragma once

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"

#include "kiln/content/EnumNames.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Material.h"

#include <string>
#include <vector>

/// Something beside a machine stack that caps how many more bricks it takes in all (a
/// drop-off's quota); the stack asks it in `Accepts`. Mixed into a component, which the stack
/// names with `SetIntakeCap`.
class IntakeCap {
public:
    virtual ~IntakeCap() = default;
    /// Bricks the stack may still take, not counting those already flying to it.
    virtual int IntakeRoom() const = 0;
};

/// `MachineInventory`: a machine stack. An input stack takes bricks from the player; the
/// player takes bricks off an output stack. Bricks are dealt to the columns in turn (brick 0
/// to column 0, brick 1 to column 1, ..., brick n to column 0 again) and each rests on the
/// bricks dealt to its column before it; arriving bricks count in the dealing. When a brick is
/// taken from below others, the settled bricks above the gap drop into their new places.
///
/// What an input stack takes: every brick by default; a level author narrows it to the sizes
/// of `acceptedBricks` and the colours of `acceptedColors` (either list empty: any), so that a
/// machine is handed only what its chain has a use for. A full stack takes nothing, nor does
/// one whose intake cap (a drop-off's quota) has no room left.
class MachineInventory : public Inventory<Brick> {
    KILN_OBJECT(MachineInventory, Inventory<Brick>)
public:
    enum class InventoryType { Input = 0, Output = 1 };

    InventoryType type = InventoryType::Input;
    /// The columns: each transform is the world pose of a column's foot; at least one.
    std::vector<kiln::Ref<kiln::Transform>> stacks;
    /// The brick templates whose sizes it takes; empty: every size.
    std::vector<kiln::Ref<Brick>> acceptedBricks;
    /// The colour materials whose colours it takes; empty: every colour.
    std::vector<kiln::Ref<kiln::Material>> acceptedColors;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// Not full, room under the intake cap, and the brick's size and colour among those taken.
    bool Accepts(Brick& item) override;
    /// Whether a brick of this size and colour is among those taken (the lists alone: not
    /// whether there is room now).
    bool TakesKind(kiln::Vec3 size, kiln::Color color) const;
    /// `cap` (a component that is an `IntakeCap`) limits what this stack takes from now on;
    /// none lifts the limit.
    void SetIntakeCap(kiln::Component* cap) { intakeCap = kiln::Ref<kiln::Component>(cap); }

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
    kiln::Ref<kiln::Component> intakeCap;
    bool columnProblemLogged = false;
};

KILN_ENUM(MachineInventory::InventoryType, "Input", "Output")
