#pragma once

#include <optional>

#include "game/bricks/BrickKind.h"

/// How a machine turns the bricks it takes into products, as it stands now.
struct MachineBatch {
    int made = 1;  ///< products one batch makes; 0 while the machine makes nothing
    int inputs = 1;  ///< bricks one batch takes
    /// Every brick taken counts towards the batch, whatever it is: the product does not depend
    /// on which bricks went in (the special machine's count).
    bool anyBrick = false;
    int taken = 0;  ///< bricks taken towards the batch under way that are out of sight now
    std::optional<BrickKind> underWay;  ///< what the batch under way will come out as, if known
};

/// `MachineProduct`: what a machine makes of a brick that goes into it (or, for the colour
/// gate, that is carried through it), stated by the machine itself from the same rule its work
/// follows. Whoever plans with machines (the auto-player) asks this instead of knowing every
/// kind of machine, so a new machine that states its product is planned through as it is.
/// Mixed into a component.
class MachineProduct {
public:
    virtual ~MachineProduct() = default;

    /// What a brick of kind `in` comes out as, or none when nothing comes out of it (no
    /// template of the size it would have, no order saying what to make yet).
    virtual std::optional<BrickKind> ProductOf(const BrickKind& in) const = 0;
    /// How many bricks make how many products now; one of one unless the machine says more.
    virtual MachineBatch Batch() const { return {}; }
};
