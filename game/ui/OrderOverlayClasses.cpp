/*
 * Registers the order overlay's class so that content can name it.
 */
#include "game/ui/OrderOverlayClasses.h"

#include "game/ui/OrderOverlay.h"
#include "kiln/content/ClassRegistry.h"

void RegisterOrderOverlayClasses(kiln::ClassRegistry& registry) {
    registry.Register<OrderOverlay>();
}
