#pragma once

#include "game/bricks/InventoryItem.h"

#include "kiln/core/Ref.h"

/// A small stepping object that carries one inventory item to a resting point, one `Update` per
/// frame after an optional delay. Its owner makes it, calls `Update` each frame and stops when
/// `IsComplete`; arriving neither snaps the item nor adds it to any inventory. Used once.
class InventoryTransition {
public:
    virtual ~InventoryTransition() = default;

    /// The item being carried (none once it was destroyed).
    InventoryItem* Item() const { return item.Get(); }
    /// Set when the item has arrived; further updates keep moving it.
    bool IsComplete() const { return isComplete; }

    /// Advances the transition by one frame (the current frame's time step).
    virtual void Update() = 0;

protected:
    explicit InventoryTransition(InventoryItem& carried) : item(&carried) {}

    kiln::Ref<InventoryItem> item;
    bool isComplete = false;
};

/// Moves `item`'s object under the object that holds the level (the nearest `Level` at or above
/// it), keeping its world pose, so it flies free of the stack it left; with no level above it
/// the object becomes a root of its scene.
void MoveUnderLevel(InventoryItem& item);
