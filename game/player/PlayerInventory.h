#pragma once

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"

#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"

/// `PlayerInventory`: the column of bricks the character carries on its back. Bricks come in
/// at once when the player touches them on an output stack; they leave only by hand-over:
/// while a receiver is set, each frame update hands the highest brick the receiver accepts to
/// it, at most one per frame and each more than `TransferDuration` seconds after the last, flying it straight
/// to the receiver's wanted pose at `TransferSpeed`. Clearing the receiver stops the giving;
/// bricks already in flight land on their own receivers. The bricks above one handed over from
/// the middle of the column drop into its place.
class PlayerInventory : public Inventory<Brick> {
    KILN_OBJECT(PlayerInventory, Inventory<Brick>)
public:
    /// Shortest interval between two handed-over bricks, seconds of game time.
    static constexpr float TransferDuration = 0.1f;
    /// Flight speed of a handed-over brick, units per second.
    static constexpr float TransferSpeed = 14.0f;

    /// Gives to `receivingInventory` from the next frame update on whose time the interval has
    /// passed; replaces any earlier receiver. None clears it.
    void StartTransferTo(Inventory<Brick>* receivingInventory) {
        receiver = kiln::Ref<Inventory<Brick>>(receivingInventory);
    }
    /// Stops giving; bricks in flight go on to their receivers.
    void EndTransfer() { receiver = nullptr; }

    Inventory<Brick>* Receiver() const { return receiver.Get(); }
    /// Game time of the last hand-over (0 before any).
    double LastTransferTime() const { return lastTransferTime; }

    /// The hand-over flight, run on `brick` by the receiver's `AddItem`: under the receiver
    /// (world pose kept), then move, turn (the short way) and scale to 1 together, linearly,
    /// reaching the receiver's wanted pose (asked once, at the start) at `TransferSpeed`.
    static kiln::Routine HandOver(kiln::Ref<Brick> brick, kiln::Ref<Inventory<Brick>> to);

protected:
    void Update() override;
    /// The bricks above a handed-over one drop onto the bricks below it: the column on the
    /// character's back never has holes.
    void OnItemRemoved(InventoryItem* item) override;

private:
    kiln::Ref<Inventory<Brick>> receiver;
    double lastTransferTime = 0;
};
