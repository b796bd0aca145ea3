/*
 * Passes one registry through the engine's modules in turn, so that RegisterAll needs a single
 * call for all of them.
 */
#include "game/boot/RuntimeClasses.h"

#include "kiln/anim/AnimClasses.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/input/InputClasses.h"
#include "kiln/motion/MotionClasses.h"
#include "kiln/nav/NavClasses.h"
#include "kiln/physics/PhysicsClasses.h"
#include "kiln/render/RenderClasses.h"
#include "kiln/ui/UiClasses.h"

namespace game {

void RegisterRuntimeClasses(kiln::ClassRegistry& registry) {
    // An engine module without a call here adds none of its classes to the registry through this
    // function.
    kiln::RegisterRenderClasses(registry);
    kiln::RegisterUiClasses(registry);
    kiln::RegisterInputClasses(registry);
    kiln::RegisterPhysicsClasses(registry);
    kiln::RegisterMotionClasses(registry);
    kiln::RegisterNavClasses(registry);
    kiln::RegisterAnimClasses(registry);
}

}  // namespace game
