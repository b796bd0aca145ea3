#include "game/autoplay/MachineChain.h"

#include <cmath>

#include "game/bricks/BrickDB.h"
#include "game/colorgate/MachineColor.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineConverterFlat.h"
#include "game/machines/MachineConverterSpecial.h"
#include "game/spine/Main.h"
#include "kiln/core/SceneObject.h"

namespace {

constexpr int MaxDepth = 3;  ///< machines in a row the planner looks through
constexpr float ChopDepthFactor = 0.5f;  ///< a chop halves a brick's depth

}  // namespace

MachineChain::MachineChain(kiln::SceneObject& level) {
    if (Main* main = Main::Instance())
        if (Variables* variables = main->Variables()) catalogue = variables->brickDB.Get();
    for (MachineConverter* machine : level.GetComponentsInChildren<MachineConverter>()) {
        if (!machine->IsActiveAndEnabled()) continue;
        Step step;
        step.machine = machine;
        if (dynamic_cast<MachineConverterChop*>(machine)) {
            step.kind = Step::Kind::Chop;
            step.made = 2;
        } else if (dynamic_cast<MachineConverterFlat*>(machine)) {
            step.kind = Step::Kind::Flat;
        } else if (auto* special = dynamic_cast<MachineConverterSpecial*>(machine)) {
            step.kind = Step::Kind::Special;
            step.batch = std::max(1, special->MaxBricks());
        } else {
            continue;
        }
        steps.push_back(step);
    }
    for (MachineColor* gate : level.GetComponentsInChildren<MachineColor>())
        if (gate->IsActiveAndEnabled() && gate->color) {
            Step step;
            step.kind = Step::Kind::Paint;
            step.gate = gate;
            steps.push_back(step);
        }
    for (MachineInventory* stack : level.GetComponentsInChildren<MachineInventory>())
        if (stack->IsActiveAndEnabled() && stack->IsOutput()) outputs.push_back(stack);
}

std::optional<BrickKind> MachineChain::Step::Product(const BrickKind& in, const BrickDB* db) const {
    // Chop and flat make the catalogue's brick of the new size, in the input's colour.
    auto resized = [&](kiln::Vec3 size) -> std::optional<BrickKind> {
        Brick* fab = nullptr;
        if (!db || !db->TryGetBrickFabBySize(size, fab) || !fab) return std::nullopt;
        return BrickKind{size, in.color, fab->IsSpecial()};
    };
    switch (kind) {
        case Kind::Chop: return resized({in.size.x, in.size.y, in.size.z * ChopDepthFactor});
        case Kind::Flat:
            return resized({in.size.x, in.size.y * MachineConverterFlat::HeightFactor, in.size.z});
        case Kind::Special: {
            const auto* special = static_cast<const MachineConverterSpecial*>(machine);
            const Brick* fab = special->OutputFab();
            if (!fab || in.special) return std::nullopt;
            return BrickKind{fab->BrickSize(), special->OutputColor(), fab->IsSpecial()};
        }
        case Kind::Paint: return BrickKind{in.size, gate->color->color, in.special};
    }
    return std::nullopt;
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

int MachineChain::OnTheWay(const Demand& demand, const std::vector<Brick*>& carried) const {
    int count = 0;
    auto add = [&](const std::vector<Brick*>& bricks) {
        for (Brick* b : bricks)
            if (b && demand.Wants(BrickKind::Of(*b))) ++count;
    };
    add(carried);
    for (MachineInventory* output : outputs) add(output->Items());
    for (const Step& step : steps)
        if (step.machine && step.machine != demand.machine) add(InWork(*step.machine));
    return count;
}

void MachineChain::AddDemands(const std::vector<Brick*>& carried, std::vector<Demand>& demands) const {
    std::vector<int> depth(demands.size(), 0);
    for (std::size_t i = 0; i < demands.size(); ++i) {
        if (depth[i] >= MaxDepth || !demands[i].wants) continue;  // a drop-off takes anything as it is
        const Demand wanted = demands[i];  // a copy: the list grows below
        const int lacking = wanted.count - OnTheWay(wanted, carried);
        if (lacking <= 0) continue;
        for (const Step& step : steps) {
            if (step.machine && step.machine == wanted.machine) continue;  // its own product again
            if (step.gate && wanted.gate) continue;  // painting twice
            const BrickDB* db = catalogue;
            auto wantsInput = [wants = wanted.wants, step, db](const BrickKind& in) {
                const std::optional<BrickKind> product = step.Product(in, db);
                return product && wants(*product) && !wants(in);
            };
            Demand derived;
            derived.wants = wantsInput;
            if (step.gate) {
                derived.gate = step.gate;
                derived.count = lacking;
            } else {
                MachineInventory* intake = step.machine->inputInventory.Get();
                if (!intake || !intake->IsActiveAndEnabled()) continue;
                derived.receiver = intake;
                derived.machine = step.machine;
                int held = 0;
                if (step.kind == Step::Kind::Special) {
                    // Any brick counts towards the batch, whatever it is.
                    held = intake->Count() +
                           static_cast<const MachineConverterSpecial*>(step.machine)->BrickCount();
                } else {
                    for (Brick* b : intake->Items())
                        if (wantsInput(BrickKind::Of(*b))) ++held;
                    for (Brick* b : InWork(*step.machine))
                        if (wantsInput(BrickKind::Of(*b))) ++held;
                }
                const int inputs = (lacking * step.batch + step.made - 1) / step.made;
                derived.count = inputs - held;
                // A special batch is worth starting only when the product is known.
                if (step.kind == Step::Kind::Special &&
                    !static_cast<const MachineConverterSpecial*>(step.machine)->OutputFab())
                    derived.count = 0;
            }
            if (derived.count <= 0) continue;
            demands.push_back(std::move(derived));
            depth.push_back(depth[i] + 1);
        }
    }
}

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
        for (Brick* b : held) {
            std::optional<BrickKind> product = step.Product(BrickKind::Of(*b), catalogue);
            if (product && wanted(*product)) return true;
        }
        if (step.kind == Step::Kind::Special) {
            const auto* special = static_cast<const MachineConverterSpecial*>(step.machine);
            if (special->BrickCount() > 0 && special->OutputFab()) {
                const BrickKind product{special->OutputFab()->BrickSize(), special->OutputColor(),
                                        special->OutputFab()->IsSpecial()};
                if (wanted(product)) return true;
            }
        }
    }
    return false;
}
