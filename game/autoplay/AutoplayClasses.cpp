/*
 * Adds Helper to the class registry the caller passes in.
 */
#include "game/autoplay/AutoplayClasses.h"

#include "game/autoplay/Helper.h"
#include "kiln/content/ClassRegistry.h"

void RegisterAutoplayClasses(kiln::ClassRegistry& registry) {
    registry.Register<Helper>();
}
