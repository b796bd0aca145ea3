/*
 * Registers the base game mode, the mode controller and KelvoGlobal, which lets content files
 * refer to them by class.
 */
#include "kelvo/base/core/CoreClasses.h"

#include "kelvo/base/core/GameMode.h"
#include "kelvo/base/core/GameModeController.h"
#include "kelvo/base/core/KelvoGlobal.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Base {

void RegisterCoreClasses(kiln::ClassRegistry& registry) {
    registry.Register<GameMode>();
    registry.Register<GameModeController>();
    registry.Register<KelvoGlobal>();
}

}  // namespace Kelvo::Base
