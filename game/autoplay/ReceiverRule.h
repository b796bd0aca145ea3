#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "game/bricks/BrickKind.h"
#include "game/bricks/BrickMatch.h"
#include "game/inventory/Inventory.h"
#include "game/orders/Order.h"

class MachineColor;
class MachineConverter;

namespace kiln {
class SceneObject;
}

/// A stack of the level that takes bricks from the player, and how many more it wants now —
/// or, for a colour gate, how many carried bricks it should paint. Which bricks it takes is
/// the stack's own `Accepts` (asked as a player reads a sign), narrowed by `wants` where the
/// stack takes more than is useful (a machine's intake takes anything; only bricks whose
/// product is wanted further on are worth giving it).
struct Demand {
    Inventory<Brick>* receiver = nullptr;  ///< none for a colour gate
    int count = 0;  ///< bricks it still wants, not counting those already flying to it
    std::function<bool(const BrickKind&)> wants;  ///< empty: whatever the receiver accepts
    MachineColor* gate = nullptr;  ///< the gate to walk through, for a painting demand
    MachineConverter* machine = nullptr;  ///< the machine whose intake `receiver` is, if any

    /// Whether a brick of `kind` is of use here (a demand without `wants` takes any kind).
    bool Wants(const BrickKind& kind) const { return !wants || wants(kind); }
    /// Whether the real `brick` is of use here and the receiver would take it now.
    bool Takes(Brick& brick) const {
        if (receiver && !receiver->Accepts(brick)) return false;
        return Wants(BrickKind::Of(brick));
    }
};

/// How many of `bricks` the demands take, each brick counted once; with `only`, just the
/// demands of that receiver.
inline int CountUseful(const std::vector<Brick*>& bricks, const std::vector<Demand>& demands,
                       const Inventory<Brick>* only) {
    std::vector<int> left;
    for (const Demand& d : demands) left.push_back(only && d.receiver != only ? 0 : d.count);
    int useful = 0;
    for (Brick* b : bricks)
        for (std::size_t i = 0; i < demands.size(); ++i)
            if (left[i] > 0 && demands[i].Takes(*b)) {
                --left[i];
                ++useful;
                break;
            }
    return useful;
}

/// Whether a brick of `kind` is what order `line` asks for: its brick's size in the line's colour.
inline bool MatchesLine(const BrickKind& kind, const Order& line) {
    const Brick* wanted = line.brick.Get();
    return wanted && SameBrickSize(kind.size, wanted->BrickSize()) && SameColor(kind.color, line.color);
}

/// One demand per order line of a stack that counts `lines` down (customers' counters,
/// constructs), each wanting bricks of its line; the bricks already flying to the stack are
/// taken off the lines in order.
inline void AddLineDemands(const std::vector<OrderPtr>& lines, Inventory<Brick>& stack,
                           std::vector<Demand>& out) {
    int flying = stack.Count() - stack.StackCount();
    for (const OrderPtr& line : lines) {
        if (!line || line->amount <= 0) continue;
        const int taken = std::min(flying, line->amount);
        flying -= taken;
        if (line->amount - taken <= 0) continue;
        out.push_back({&stack, line->amount - taken,
                       [line](const BrickKind& k) { return MatchesLine(k, *line); }, nullptr, nullptr});
    }
}

/// `ReceiverRule`: what the auto-player knows of one kind of receiver — which receivers of
/// that kind the level holds and how many bricks each still wants. Machines' intakes and
/// colour gates are not receivers of their own: `MachineChain` derives what they want from
/// what these receivers want.
class ReceiverRule {
public:
    virtual ~ReceiverRule() = default;
    /// Appends a demand for every receiver of this kind under `level` that wants bricks now.
    virtual void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const = 0;
};
