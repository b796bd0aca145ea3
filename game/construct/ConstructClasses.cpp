/*
 * Hands the three component types of the construct to the class registry, through which content
 * files can name them.
 */
#include "game/construct/ConstructClasses.h"

#include "game/construct/Construct.h"
#include "game/construct/ConstructBlueprint.h"
#include "game/construct/ConstructInventory.h"
#include "kiln/content/ClassRegistry.h"

void RegisterConstructClasses(kiln::ClassRegistry& registry) {
    registry.Register<ConstructBlueprint>();
    registry.Register<ConstructInventory>();
    registry.Register<Construct>();
}
