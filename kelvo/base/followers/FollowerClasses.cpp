/*
 * Registers both follower components by type, then binds the handler name "Reset" to Follow::Reset
 * so the trail can be cleared by name.
 */
#include "kelvo/base/followers/FollowerClasses.h"

#include "kelvo/base/followers/Follow.h"
#include "kelvo/base/followers/PositionAndRotationUpdaterBase.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Base {

void RegisterFollowerClasses(kiln::ClassRegistry& registry) {
    registry.Register<PositionAndRotationUpdaterBase>();
    registry.Register<Follow>();
    registry.RegisterHandler("Follow", "Reset", &Follow::Reset);
}

}  // namespace Kelvo::Base
