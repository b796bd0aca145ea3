#include "game/autoplay/LevelSight.h"

#include <cmath>
#include <optional>

#include "game/customers/Customer.h"
#include "kelvo/base/physics/Layers.h"
#include "kiln/core/SceneObject.h"
#include "kiln/physics/CapsuleCollider.h"

namespace {

/// The world box of the first trigger on `object`, if it has one in physics.
std::optional<kiln::Bounds> TriggerBounds(const kiln::SceneObject& object) {
    for (kiln::Collider* c : object.GetComponents<kiln::Collider>())
        if (c->IsTrigger() && c->InPhysics()) return c->GetBounds();
    return std::nullopt;
}

constexpr float CustomerRadius = 0.45f;  ///< how far a customer's body reaches from its middle

kiln::Vec2 Flat(kiln::Vec3 p) {
    return {p.x, p.z};
}

/// Ground: a static solid whose top lies at the floor's height.
bool IsGround(const kiln::Collider& c) {
    const kiln::Bounds b = c.GetBounds();
    return std::abs(b.Max().y) <= 0.2f && b.Size().x >= 2 && b.Size().z >= 2;
}

/// The output stack a brick rests on (or flies into): its bricks are taken on touch. None for
/// any other object.
const MachineInventory* OutputStackOf(const kiln::SceneObject& object) {
    if (object.Layer() != Kelvo::Base::Layers::Brick) return nullptr;
    const MachineInventory* stack = object.GetComponentInParent<MachineInventory>();
    return stack && stack->IsOutput() ? stack : nullptr;
}

}  // namespace

LevelSight::LevelSight(kiln::SceneObject& root) : level(root), chain(root) {
    for (::Player* p : level.GetComponentsInChildren<::Player>())
        if (p->IsActiveAndEnabled()) {
            player = p;
            break;
        }
    if (player) {
        if (auto* capsule = player->Owner().GetComponent<kiln::CapsuleCollider>()) radius = capsule->Radius();
        pickUp = TriggerBounds(player->Owner());
        if (kiln::TriggerSensor* sensor = player->machineInventorySensor.Get())
            for (kiln::Collider* c : sensor->Owner().GetComponents<kiln::Collider>())
                if (c->IsTrigger() && c->InPhysics()) {
                    const kiln::Bounds b = c->GetBounds();
                    sensorExtents = {b.extents.x, b.extents.z};
                    break;
                }
    }
    for (MachineInventory* stack : level.GetComponentsInChildren<MachineInventory>())
        if (stack->IsActiveAndEnabled() && stack->IsOutput()) sources.push_back(stack);
    for (Producer* producer : level.GetComponentsInChildren<Producer>())
        if (producer->IsActiveAndEnabled()) producers.push_back(producer);
    for (MachineColor* gate : level.GetComponentsInChildren<MachineColor>())
        if (gate->IsActiveAndEnabled()) gates.push_back(gate);
}

kiln::Vec2 LevelSight::PlayerAt() const {
    return player ? Flat(player->GetTransform().Position()) : kiln::Vec2(0);
}

Brick* LevelSight::FutureBrick(const MachineInventory& source) const {
    for (Producer* producer : producers)
        if (producer->outputInventory.Get() == &source) return producer->fab.Get();
    return nullptr;
}

WalkGrid::Area LevelSight::PickUpArea(const MachineInventory& source) const {
    const std::optional<kiln::Bounds> trigger = TriggerBounds(source.Owner());
    const kiln::Vec2 middle = trigger ? Flat(trigger->center) : Flat(source.GetTransform().Position());
    const kiln::Vec2 half{0.3f, 0.3f};
    return {middle - half, middle + half};
}

WalkGrid::Area LevelSight::GiveArea(const Inventory<Brick>& receiver, float margin) const {
    const std::optional<kiln::Bounds> trigger = TriggerBounds(receiver.Owner());
    const kiln::Vec2 middle = trigger ? Flat(trigger->center) : Flat(receiver.GetTransform().Position());
    const kiln::Vec2 reach =
        (trigger ? kiln::Vec2(trigger->extents.x, trigger->extents.z) : kiln::Vec2(0.5f)) + sensorExtents -
        kiln::Vec2(margin);
    const kiln::Vec2 half = glm::max(reach, kiln::Vec2(0.2f));
    return {middle - half, middle + half};
}

WalkGrid LevelSight::BuildGrid(float cellSize, float clearance, bool throughGates, bool aroundCustomers,
                               std::optional<const MachineInventory*> takeFrom) const {
    std::vector<kiln::Collider*> solids;
    std::optional<kiln::Bounds> ground;
    for (kiln::Collider* c : level.GetComponentsInChildren<kiln::Collider>()) {
        if (!c->IsActiveAndEnabled() || !c->InPhysics() || c->IsTrigger() || c->AttachedRigidBody()) continue;
        if (IsGround(*c)) {
            if (ground)
                ground->Encapsulate(c->GetBounds());
            else
                ground = c->GetBounds();
            continue;
        }
        solids.push_back(c);
    }
    if (!ground) return {};
    const float edge = radius + clearance;
    const kiln::Vec2 lo = Flat(ground->Min()) + kiln::Vec2(edge), hi = Flat(ground->Max()) - kiln::Vec2(edge);
    WalkGrid grid({lo, hi}, cellSize);
    // A full carried stack (a carry limit) takes nothing it touches: then the bricks of output
    // stacks are in the way like any solid.
    const PlayerInventory* carried = Carried();
    const bool takesBricks = !carried || !carried->IsFull();
    for (kiln::Collider* c : solids) {
        const kiln::Bounds b = c->GetBounds();
        // Only what stands between the ankles and the head is in the way.
        if (b.Max().y < 0.15f || b.Min().y > 1.8f) continue;
        const MachineInventory* output = OutputStackOf(c->Owner());
        if (output && takesBricks && (!takeFrom || *takeFrom == output) && !(pickUp && pickUp->Intersects(b)))
            continue;
        grid.Block(b, radius + clearance);
    }
    // Customers walk and queue where the player walks: keep around them too (the path is
    // planned again every second, as they move).
    if (aroundCustomers)
        for (Customer* customer : level.GetComponentsInChildren<Customer>())
            if (customer->IsActiveAndEnabled()) {
                const kiln::Vec3 at = customer->GetTransform().Position();
                grid.Block(kiln::Bounds{at, kiln::Vec3(CustomerRadius)}, radius + clearance);
            }
    if (!throughGates)
        for (MachineColor* gate : gates)
            if (std::optional<kiln::Bounds> volume = TriggerBounds(gate->Owner()))
                grid.Block(*volume, radius + clearance);
    return grid;
}
