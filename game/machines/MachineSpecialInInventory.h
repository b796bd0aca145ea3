#pragma once

#include "game/machines/MachineInventory.h"
#include "kiln/core/Ref.h"

class MachineConverterSpecial;

/// `MachineSpecialInInventory`: a special machine's intake. It feeds the nearest
/// `MachineConverterSpecial` on its object or above it (found on its first frame, when its
/// `Max` becomes the machine's batch size), takes a brick only while its own bricks (settled
/// and arriving) and the machine's count stay below the batch size, and gathers every brick
/// at one point: its own world pose.
class MachineSpecialInInventory : public MachineInventory {
    KILN_OBJECT(MachineSpecialInInventory, MachineInventory)
public:
    /// `Count` + the machine's `BrickCount` < its `MaxBricks`, and the brick is of a size and
    /// colour the stack takes (any, unless the author narrowed them). Nothing is taken without
    /// a machine.
    bool Accepts(Brick& item) override;
    /// This stack's own world position and rotation, the same for every brick.
    PositionAndRotation GetWantedPosition(Brick& item) override;

    MachineConverterSpecial* Machine() const { return machine.Get(); }

protected:
    void Start() override;

private:
    kiln::Ref<MachineConverterSpecial> machine;
};
