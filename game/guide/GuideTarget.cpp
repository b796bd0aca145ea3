#include "game/guide/GuideTarget.h"

#include "game/autoplay/ConstructRule.h"
#include "game/autoplay/CustomerRule.h"
#include "game/autoplay/DropOffRule.h"
#include "game/autoplay/LevelSight.h"
#include "game/colorgate/MachineColor.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"

#include <algorithm>
#include <limits>

namespace {

/// A stack's (or a gate's) spot on the ground, with the height of its top brick.
GuideTarget On(GuideTarget::Kind kind, const kiln::Component& place, float radius) {
    const kiln::Vec3 p = place.GetTransform().Position();
    GuideTarget out{kind, kiln::Vec3(p.x, 0, p.z), radius, p.y};
    if (auto* stack = dynamic_cast<const Inventory<Brick>*>(&place))
        for (Brick* b : stack->Items()) out.top = std::max(out.top, b->GetTransform().Position().y + 0.6f);
    return out;
}

}  // namespace

std::vector<std::shared_ptr<const ReceiverRule>> GuideTarget::DefaultRules() {
    return {std::make_shared<DropOffRule>(), std::make_shared<CustomerRule>(),
            std::make_shared<ConstructRule>()};
}

GuideTarget GuideTarget::Next(kiln::SceneObject& level,
                              const std::vector<std::shared_ptr<const ReceiverRule>>& rules) {
    const LevelSight sight(level);
    PlayerInventory* carriedStack = sight.Carried();
    if (!sight.Player() || !carriedStack) return {};
    std::vector<Demand> demands;
    for (const auto& rule : rules) rule->AddDemands(level, demands);
    const std::vector<Brick*> carried = carriedStack->Items();
    sight.Chain().AddDemands(carried, demands);
    const kiln::Vec2 at = sight.PlayerAt();

    // Bring what is carried to the nearest receiver that wants it.
    GuideTarget best;
    float nearest = std::numeric_limits<float>::max();
    for (const Demand& d : demands) {
        if (!d.receiver || CountUseful(carried, demands, d.receiver) == 0) continue;
        // A machine is worth feeding only when the brick it is handed first is wanted.
        if (d.machine) {
            const auto first = std::find_if(carried.rbegin(), carried.rend(),
                                            [&](Brick* b) { return d.receiver->Accepts(*b); });
            if (first == carried.rend() || !d.Takes(**first)) continue;
        }
        const WalkGrid::Area area = sight.GiveArea(*d.receiver);
        if (float distance = area.DistanceTo(at); distance < nearest) {
            nearest = distance;
            best = On(Kind::Bring, *d.receiver, 1.4f);
        }
    }
    if (best.kind != Kind::None) return best;

    // Walk what is carried through a gate that paints it into what is wanted.
    for (const Demand& d : demands) {
        if (!d.gate) continue;
        for (Brick* b : carried)
            if (d.Takes(*b)) {
                return On(Kind::Paint, *d.gate, 1.2f);
            }
    }

    // Fetch from the nearest stack that holds (or will hold) wanted bricks.
    if (carriedStack->IsFull()) return {};
    for (MachineInventory* source : sight.Sources()) {
        const int ready = CountUseful(source->Items(), demands, nullptr);
        Brick* future = sight.FutureBrick(*source);
        const bool later = (future && CountUseful({future}, demands, nullptr) > 0) ||
                           sight.Chain().WillMake(*source, demands);
        if (ready == 0 && !later) continue;
        const WalkGrid::Area area = sight.PickUpArea(*source);
        if (float score = area.DistanceTo(at) + (ready > 0 ? 0.0f : 8.0f); score < nearest) {
            nearest = score;
            best = On(Kind::PickUp, *source, 1.2f);
        }
    }
    return best;
}
