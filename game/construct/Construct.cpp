/*
 * Turns a model made of authored bricks into free places and order lines, then keeps the board and
 * the central bus in step with deliveries. `Start` does the set-up, whose order matters: gather
 * bricks, copy them to ghosts, destroy them, group the ghosts into lines, hand the lines out. The
 * lines are shared objects that the stack lowers, and `OnStackChanged` reads them back to find the
 * next open one. Places are filled separately, through `BuildAt`.
 */
#include "game/construct/Construct.h"

#include <algorithm>
#include "kiln/content/JsonValues.h"

#include "game/events/OrderChanged.h"
#include "game/events/SpecialOrderChanged.h"
#include "game/trace/TraceEvent.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace {

/// {"amount": n, "size": [x, y, z], "color": "#rrggbbaa", "special": b}, or null for no line.
nlohmann::ordered_json OrderRecord(const Order* order) {
    if (!order) return nullptr;
    const Brick* brick = order->brick.Get();
    nlohmann::ordered_json record;
    record["amount"] = order->amount;
    record["size"] = TraceEvent::VectorValue(brick ? brick->BrickSize() : kiln::Vec3(0));
    record["color"] = TraceEvent::ColorText(order->color);
    record["special"] = brick && brick->IsSpecial();
    return record;
}

}  // namespace

void Construct::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("blueprint", blueprint);
    v.Field("buildRequest", buildRequest);
    v.Field("inventory", inventory);
}

std::vector<Brick*> Construct::Bricks() const {
    std::vector<Brick*> out;
    for (const kiln::Ref<Brick>& r : bricks)
        if (Brick* b = r.Get()) out.push_back(b);
    return out;
}

std::vector<Brick*> Construct::FindBricks() const {
    return Owner().GetComponentsInChildren<Brick>();
}

Construct::PositionAndRotation Construct::GetWantedPosition(const Brick& brick) const {
    Brick* ghost = nullptr;
    // No `taken` list is passed, so places that bricks in flight are bound for count as free here;
    // the stack's own `PlaceFor` is the call that leaves them out.
    if (ConstructBlueprint* b = blueprint.Get(); b && b->TryGetNext(brick, ghost)) return PoseOf(ghost);
    return PoseOf(nullptr);
}

Construct::PositionAndRotation Construct::PoseOf(const Brick* ghost) const {
    const kiln::Transform& t =
        ghost ? ghost->GetTransform() : (inventory ? inventory->GetTransform() : GetTransform());
    return PositionAndRotation(t.Position(), t.Rotation());
}

void Construct::Build(const Brick& brick) {
    Brick* ghost = nullptr;
    ConstructBlueprint* plan = blueprint.Get();
    if (!plan || !plan->TryGetNext(brick, ghost)) return;
    BuildAt(brick, ghost);
}

void Construct::BuildAt(const Brick& brick, const Brick* ghost) {
    ConstructBlueprint* plan = blueprint.Get();
    // `IsFree` is also false for a brick that is no ghost of this blueprint, so past this test
    // `IndexOf` gives a real index, and a filled place is not traced again.
    if (!plan || !ghost || !plan->IsFree(ghost)) return;
    plan->SetOccupied(ghost, true);
    if (TraceEvent e{GetWorld(), "built"})
        e.Set("brick", brick.InstanceId()).SetPath("construct", Owner()).Set("place", plan->IndexOf(ghost));
}

bool Construct::IsComplete() const {
    if (!started || !inventory) return false;
    const std::vector<OrderPtr> lines = inventory->GetStatus();
    // `all_of` is true for an empty list, so the empty case is ruled out first; a null line counts
    // as done.
    return !lines.empty() &&
           std::all_of(lines.begin(), lines.end(), [](const OrderPtr& o) { return !o || o->amount == 0; });
}

void Construct::Start() {
    ConstructBlueprint* plan = blueprint.Get();
    ConstructInventory* stack = inventory.Get();
    if (!plan || !stack) {
        kiln::Log::Error("Construct on '{}': field '{}' names nothing; the construct does not start", Name(),
                         plan ? "inventory" : "blueprint");
        return;
    }

    // The search has to come before `Init`: the ghosts are bricks too, and with the blueprint
    // below this object a later search would pick them up.
    for (Brick* b : FindBricks()) bricks.emplace_back(b);
    plan->Init(*this);
    // The authored bricks can go only after `Init` has copied them and taken hold of their
    // materials; the lines below are made from the ghosts.
    for (Brick* b : Bricks()) kiln::Destroy(&b->Owner());
    bricks.clear();

    const std::vector<OrderPtr> lines = MakeOrderLines();
    if (CustomerRequest* board = buildRequest.Get()) board->Set(lines);
    stack->Init(*this, lines);
    stack->stackChanged.AddListener(kiln::Event<>::Listener::Bind(this, &Construct::OnStackChanged));
    started = true;

    if (lines.empty()) {
        // Nothing to build: there is no line to announce.
        kiln::Log::Error("Construct on '{}': no active bricks below it; there is nothing to build", Name());
        return;
    }
    AnnounceOrder(lines.front().get());

    // The line's brick is the ghost of its group's first place, so that ghost alone decides
    // whether the whole line is special.
    auto special = std::find_if(lines.begin(), lines.end(), [](const OrderPtr& o) {
        const Brick* b = o->brick.Get();
        return b && b->IsSpecial();
    });
    if (special != lines.end()) {
        Kelvo::Events::SpecialOrderChanged changed;
        changed.order = special->get();
        Kelvo::Events::CentralBus::Raise(changed);
    }
}

std::vector<OrderPtr> Construct::MakeOrderLines() const {
    struct Group {
        kiln::Vec3 size;
        kiln::Color color;
        OrderPtr line;
    };
    std::vector<Group> groups;
    // `Start` has already checked `blueprint`, which is used here without a test. With places red,
    // blue, red of one size, the first two each open a group with amount 1 and the third raises
    // the red one to 2, giving the lines red 2, blue 1.
    for (const BrickData& place : blueprint->GetWantedBricks()) {
        Brick* ghost = place.brick.Get();
        if (!ghost) continue;
        const kiln::Vec3 size = ghost->BrickSize();
        const kiln::Color color = place.color();
        // Exact equality: places are grouped by what was authored, not by the near match that
        // delivered bricks are held to.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.size == size && g.color == color; });
        if (group != groups.end())
            ++group->line->amount;
        else
            groups.push_back({size, color, std::make_shared<Order>(1, kiln::Ref<Brick>(ghost), color)});
    }
    std::vector<OrderPtr> lines;
    lines.reserve(groups.size());
    for (Group& g : groups) lines.push_back(std::move(g.line));
    return lines;
}

void Construct::OnStackChanged() {
    ConstructInventory* stack = inventory.Get();
    if (!stack) return;
    const std::vector<OrderPtr> lines = stack->GetStatus();
    if (CustomerRequest* board = buildRequest.Get()) board->Set(lines);

    // Lines at 0 are passed over, so amounts 0, 2, 1 announce the second line.
    auto open =
        std::find_if(lines.begin(), lines.end(), [](const OrderPtr& o) { return o && o->amount > 0; });
    AnnounceOrder(open != lines.end() ? open->get() : nullptr);
    if (open == lines.end()) {
        kiln::Log::Info("Hurray");
        if (TraceEvent e{GetWorld(), "construct_complete"}) e.SetPath("construct", Owner());
    }
}

void Construct::AnnounceOrder(Order* order) {
    if (TraceEvent e{GetWorld(), "order_changed"})
        e.SetPath("construct", Owner()).Set("order", OrderRecord(order));
    Kelvo::Events::OrderChanged current;
    current.order = order;
    Kelvo::Events::CentralBus::Raise(current);
}
