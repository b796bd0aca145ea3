/*
 * Makes the Helper component known to the class registry passed in.
 */
#include "game/authoring/autoplay/AutoplayClasses.h"

#include "game/authoring/autoplay/Helper.h"
#include "kiln/content/ClassRegistry.h"

void RegisterAutoplayClasses(kiln::ClassRegistry& registry) {
    registry.Register<Helper>();
}
