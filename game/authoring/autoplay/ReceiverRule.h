#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/orders/Order.h"

namespace kiln {
class SceneObject;
}

/// A stack of the level that takes bricks from the player, and how many more it wants now.
/// Which bricks it takes is the stack's own `Accepts`, asked as a player reads a sign.
struct Demand {
    Inventory<Brick>* receiver = nullptr;
    int count = 0;  ///< bricks it still wants, not counting those already flying to it
};

/// What a stack that counts down order `lines` still wants: the lines' amounts less the bricks
/// already flying to it (customers' counters, constructs).
inline int StillWanted(const std::vector<OrderPtr>& lines, const Inventory<Brick>& stack) {
    int wanted = 0;
    for (const OrderPtr& line : lines)
        if (line) wanted += line->amount;
    return wanted - (stack.Count() - stack.StackCount());
}

/// `ReceiverRule`: what the auto-player knows of one kind of receiver — which receivers of
/// that kind the level holds and how many bricks each still wants. The drop-off rule is the
/// first; machines, customers and constructs each add one as they come into the game.
class ReceiverRule {
public:
    virtual ~ReceiverRule() = default;
    /// Appends a demand for every receiver of this kind under `level` that wants bricks now.
    virtual void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const = 0;
};
