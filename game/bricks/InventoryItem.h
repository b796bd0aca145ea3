#pragma once

#include "kiln/core/Component.h"
#include "kiln/physics/Bounds.h"

/// Base of everything a stack inventory holds; the game's one item is the brick. The item is a
/// component on its own scene object, which the scene owns; inventories only list it.
class InventoryItem : public kiln::Component {
    KILN_ABSTRACT(InventoryItem, kiln::Component)
public:
    /// Called by an inventory right after the item settled on its stack.
    virtual void AddedToInventory() = 0;
    /// The item's box in its own space (centre and half sizes); stacks lay items on one another
    /// by its height. An inventory reads it once for each item that joins its lists, so it must
    /// not change while the item is held.
    virtual kiln::Bounds GetInventoryBounds() const = 0;
};
