/*
 * Works backwards from wanted bricks to the machine inputs and gate passes that would produce
 * them. The constructor gathers raw pointers to the active machines, gates and output stacks once,
 * so a chain must not outlive those objects. AddDemands then extends the caller's list, using
 * OnTheWay to subtract bricks that already exist, while WillMake looks forward from one output to
 * what its machine is about to drop there. Both read the bricks and batches afresh on each call.
 */
#include "game/autoplay/MachineChain.h"

#include "game/colorgate/MachineColor.h"
#include "game/machines/MachineConverter.h"
#include "kiln/core/SceneObject.h"

namespace {

constexpr int MaxDepth = 3;  ///< machines in a row the planner looks through

}  // namespace

MachineChain::MachineChain(kiln::SceneObject& level) {
    for (MachineConverter* machine : level.GetComponentsInChildren<MachineConverter>())
        if (machine->IsActiveAndEnabled()) steps.push_back({machine, machine, nullptr});
    for (MachineColor* gate : level.GetComponentsInChildren<MachineColor>())
        if (gate->IsActiveAndEnabled()) steps.push_back({gate, nullptr, gate});
    for (MachineInventory* stack : level.GetComponentsInChildren<MachineInventory>())
        if (stack->IsActiveAndEnabled() && stack->IsOutput()) outputs.push_back(stack);
}

std::vector<Brick*> MachineChain::InWork(const MachineConverter& machine) {
    std::vector<Brick*> out;
    const kiln::Transform& t = machine.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        kiln::SceneObject& child = t.GetChild(i).Owner();
        if (!child.ActiveInHierarchy()) continue;  // a special machine's consumed bricks
        if (Brick* brick = child.GetComponent<Brick>()) out.push_back(brick);
    }
    return out;
}

// Tests each brick as it is now, not as what a machine would turn it into; null entries are
// skipped.
int MachineChain::OnTheWay(const Demand& demand, const std::vector<Brick*>& carried) const {
    int count = 0;
    auto add = [&](const std::vector<Brick*>& bricks) {
        for (Brick* b : bricks)
            if (b && demand.Wants(BrickKind::Of(*b))) ++count;
    };
    add(carried);
    for (MachineInventory* output : outputs) add(output->Items());
    // The machine this demand feeds is left out: where inputs are matched by kind, its bricks in
    // work were already subtracted as held when the count was derived, and would count twice here.
    for (const Step& step : steps)
        if (step.machine && step.machine != demand.machine) add(InWork(*step.machine));
    return count;
}

void MachineChain::AddDemands(const std::vector<Brick*>& carried, std::vector<Demand>& demands) const {
    // Runs parallel to demands, so every push to one needs a push to the other. The caller's
    // demands start at 0 and derived ones are one deeper than their parent; those at depth 3 stay
    // in the list but are not expanded.
    std::vector<int> depth(demands.size(), 0);
    for (std::size_t i = 0; i < demands.size(); ++i) {
        if (depth[i] >= MaxDepth || !demands[i].wants) continue;  // a drop-off takes anything as it is
        const Demand wanted = demands[i];  // a copy: the list grows below
        const int lacking = wanted.count - OnTheWay(wanted, carried);
        if (lacking <= 0) continue;
        for (const Step& step : steps) {
            if (step.machine && step.machine == wanted.machine) continue;  // its own product again
            if (step.gate && wanted.gate) continue;  // painting twice
            const MachineBatch batch = step.maker->Batch();
            if (batch.made <= 0) continue;  // it makes nothing now (no order, no paint)
            // Captures by value because the closure is stored in the list and outlives this pass.
            // The last test rejects bricks that already satisfy the demand, so they are not fed in
            // needlessly.
            auto wantsInput = [wants = wanted.wants, maker = step.maker](const BrickKind& in) {
                const std::optional<BrickKind> product = maker->ProductOf(in);
                return product && wants(*product) && !wants(in);
            };
            // Inputs for what is lacking, whole batches of them.
            const int inputs = (lacking * batch.inputs + batch.made - 1) / batch.made;
            Demand derived;
            derived.wants = wantsInput;
            if (step.gate) {
                derived.gate = step.gate;
                derived.count = inputs;
            } else {
                MachineInventory* intake = step.machine->inputInventory.Get();
                if (!intake || !intake->IsActiveAndEnabled()) continue;
                derived.receiver = intake;
                derived.machine = step.machine;
                // What the machine holds already: with a batch of any bricks every one it has
                // counts, else those that will come out as wanted, waiting or in work.
                int held = batch.taken;
                if (batch.anyBrick) {
                    held += intake->Count();
                } else {
                    for (Brick* b : intake->Items())
                        if (wantsInput(BrickKind::Of(*b))) ++held;
                    for (Brick* b : InWork(*step.machine))
                        if (wantsInput(BrickKind::Of(*b))) ++held;
                }
                // With 1 input making 2 bricks and 3 lacking, inputs is (3 * 1 + 2 - 1) / 2 = 2;
                // one suitable brick held leaves a count of 1, and two held leave 0, which adds no
                // demand.
                derived.count = inputs - held;
            }
            if (derived.count <= 0) continue;
            demands.push_back(std::move(derived));
            depth.push_back(depth[i] + 1);
        }
    }
}

// Demands without a kind test are ignored, so a stack that takes anything is never a reason to
// wait here.
bool MachineChain::WillMake(const MachineInventory& output, const std::vector<Demand>& demands) const {
    auto wanted = [&](const BrickKind& kind) {
        for (const Demand& d : demands)
            if (d.wants && d.Wants(kind)) return true;
        return false;
    };
    for (const Step& step : steps) {
        if (!step.machine || step.machine->outputInventory.Get() != &output) continue;
        std::vector<Brick*> held = InWork(*step.machine);
        if (MachineInventory* intake = step.machine->inputInventory.Get())
            for (Brick* b : intake->Items()) held.push_back(b);
        for (Brick* b : InWork(*step.machine))
            if (wanted(BrickKind::Of(*b))) return true;  // made already, flying out
        // Here the bricks in work and those waiting in the intake are judged by what they would
        // become, since a brick in work may still be an input.
        for (Brick* b : held) {
            std::optional<BrickKind> product = step.maker->ProductOf(BrickKind::Of(*b));
            if (product && wanted(*product)) return true;
        }
        // A batch under way whose bricks are out of sight.
        if (const std::optional<BrickKind> underWay = step.maker->Batch().underWay;
            underWay && wanted(*underWay))
            return true;
    }
    return false;
}
