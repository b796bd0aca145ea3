#pragma once
/// `MachineChain`: what the machines of a level make, read as a player reads them, and what
/// their intakes and the gates are therefore wanted for. Each machine and gate says itself what
/// comes out of a brick that goes in and in what batches (`MachineProduct`): a chop machine
/// cuts a brick into two halves, a flat machine presses it into a plate, a special machine
/// counts a batch of any bricks into the brick its special order names, a colour gate repaints
/// what the player carries through it. The chain knows no kind of machine by name: a new
/// machine that states its product is planned through as these are.
///
/// From each demand that wants bricks of given kinds (an order line, or a demand derived
/// here) it derives one for every machine whose product that demand wants and whose input it
/// does not: the intake wants as many inputs as the product still lacking needs, less what the
/// machine already holds; a gate wants the carried bricks it would paint into the wanted
/// colour. What is lacking is the demand's count less the wanted bricks already on their way:
/// carried, lying on output stacks, or being made. Derived demands derive again, up to three
/// machines deep, so "chop, then flat, then hand to the customer" is three demands.

#include <optional>
#include <vector>

#include "game/autoplay/ReceiverRule.h"
#include "game/machines/MachineInventory.h"

class MachineColor;
class MachineConverter;
class MachineProduct;

namespace kiln {
class SceneObject;
}

class MachineChain {
public:
    /// Reads the machines and gates under `level` (active ones only).
    explicit MachineChain(kiln::SceneObject& level);

    /// Appends to `demands` what the level's machines and gates are wanted for, given what
    /// the player carries.
    void AddDemands(const std::vector<Brick*>& carried, std::vector<Demand>& demands) const;

    /// Whether the machine that fills `output` holds or works bricks that will land there as
    /// something one of `demands` wants (worth waiting at the output for).
    bool WillMake(const MachineInventory& output, const std::vector<Demand>& demands) const;

private:
    /// A machine (fed through its intake) or a gate (walked through), and what it makes.
    struct Step {
        const MachineProduct* maker = nullptr;
        MachineConverter* machine = nullptr;
        MachineColor* gate = nullptr;
    };

    /// Bricks wanted by `demand` that are on their way already (carried, on output stacks,
    /// flying out of a machine other than the one `demand` feeds).
    int OnTheWay(const Demand& demand, const std::vector<Brick*>& carried) const;
    /// The active bricks a machine is working on or throwing out (its direct children).
    static std::vector<Brick*> InWork(const MachineConverter& machine);

    std::vector<Step> steps;
    std::vector<MachineInventory*> outputs;
};
