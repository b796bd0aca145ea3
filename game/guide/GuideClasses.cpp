/*
 * Registers the tutorial's words and the overlay that shows them with the given registry.
 */
#include "game/guide/GuideClasses.h"

#include "game/guide/GuideOverlay.h"
#include "game/guide/Tutorial.h"
#include "kiln/content/ClassRegistry.h"

void RegisterGuideClasses(kiln::ClassRegistry& registry) {
    registry.Register<Tutorial>();
    registry.Register<GuideOverlay>();
}
