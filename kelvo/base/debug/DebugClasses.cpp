/*
 * Adds the debug component to the class registry that the caller passes in.
 */
#include "kelvo/base/debug/DebugClasses.h"

#include "kelvo/base/debug/ActivateOnKeypress.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Base {

void RegisterDebugClasses(kiln::ClassRegistry& registry) {
    registry.Register<ActivateOnKeypress>();
}

}  // namespace Kelvo::Base
