/*
 * Passes an inventory's limit and change event to the visitor by reference.
 */
#include "game/inventory/Inventory.h"

#include "kiln/content/Fields.h"

void ReflectInventoryFields(kiln::FieldVisitor& v, int& maxCount, kiln::Event<>& stackChanged) {
    v.Field("maxCount", maxCount);
    v.Field("stackChanged", stackChanged);
}
