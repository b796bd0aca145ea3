#include "game/player/PlayerInventory.h"

#include "game/trace/TraceEvent.h"

#include "kiln/core/Flight.h"
#include "kiln/core/World.h"

void PlayerInventory::Update() {
    Inventory<Brick>* to = receiver.Get();
    if (!to || to->IsDestroyed()) return;
    const double now = GetWorld().GetClock().Time();
    // Strictly more than the interval, with no tolerance: at 60 frames per second a brick
    // leaves every sixth frame, ten a second.
    if (!(now > lastTransferTime + TransferDuration)) return;

    Brick* chosen = nullptr;
    for (std::size_t i = stack.size(); i-- > 0;) {
        Brick* brick = stack[i].Get();
        if (brick && to->Accepts(*brick)) {
            chosen = brick;
            break;
        }
    }
    if (!chosen) return;

    if (TraceEvent e{GetWorld(), "handed_over"})
        e.Set("brick", chosen->InstanceId()).SetPath("from", Owner()).SetPath("to", to->Owner());
    RemoveItem(chosen);
    to->AddItem(*chosen, HandOver(kiln::Ref<Brick>(chosen), kiln::Ref<Inventory<Brick>>(to)));
    lastTransferTime = now;
}

void PlayerInventory::OnItemRemoved(InventoryItem* /*item*/) {
    DropIntoPlace(RemovedAt());
}

kiln::Routine PlayerInventory::HandOver(kiln::Ref<Brick> brick, kiln::Ref<Inventory<Brick>> to) {
    Brick* flying = brick.Get();
    Inventory<Brick>* target = to.Get();
    if (!flying || !target) co_return;
    kiln::Transform& t = flying->GetTransform();
    t.SetParent(&target->GetTransform(), true);
    const PositionAndRotation wanted = target->GetWantedPosition(*flying);
    const float duration = glm::distance(t.Position(), wanted.position) / TransferSpeed;
    // Moved, turned and scaled to size evenly over the flight, stepped with the other flights
    // each frame (this routine runs on the brick, so it and the flight end when the brick goes).
    kiln::TimedFlight flight(t, wanted.position, kiln::EulerAngles(wanted.rotation), kiln::Vec3(1.0f),
                             duration);
    co_await flight;
}
