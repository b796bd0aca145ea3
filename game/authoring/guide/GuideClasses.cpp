/*
 * Makes the tutorial and its guide overlay known to the class registry passed in.
 */
#include "game/authoring/guide/GuideClasses.h"

#include "game/authoring/guide/GuideOverlay.h"
#include "game/authoring/guide/Tutorial.h"
#include "kiln/content/ClassRegistry.h"

void RegisterGuideClasses(kiln::ClassRegistry& registry) {
    registry.Register<Tutorial>();
    registry.Register<GuideOverlay>();
}
