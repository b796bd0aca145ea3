#include "game/authoring/AuthoringClasses.h"

#include "game/authoring/AnimatorTriggerEffects.h"
#include "game/authoring/ShowOverlays.h"
#include "kiln/content/ClassRegistry.h"

void RegisterAuthoringClasses(kiln::ClassRegistry& registry) {
    registry.Register<ShowOverlays>();
    registry.Register<AnimatorTriggerEffects>();
}
