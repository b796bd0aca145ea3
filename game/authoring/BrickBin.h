#pragma once

#include "game/machines/MachineInventory.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `BrickBin`: where a player gets rid of bricks that no stack of the level takes any more (a
/// full back of plates when the customer wants halves would otherwise end the level). Its
/// `stack` is an input stack with no machine behind it, which takes every brick; each brick
/// that settles there is taken off and destroyed, one a frame, and traced as "binned".
class BrickBin : public kiln::Component {
    KILN_OBJECT(BrickBin, kiln::Component)
public:
    kiln::Ref<MachineInventory> stack;  ///< the bin's input stack; set by the author

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

protected:
    void Update() override;
};
