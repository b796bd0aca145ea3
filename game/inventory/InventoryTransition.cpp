/*
 * Detaches an item from its stack's transform by reparenting it, leaving the inventory's lists
 * untouched.
 */
#include "game/inventory/InventoryTransition.h"

#include "game/level/Level.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"

void MoveUnderLevel(InventoryItem& item) {
    Level* level = item.Owner().GetComponentInParent<Level>();
    item.GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
}
