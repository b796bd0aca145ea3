#include "game/bricks/BrickClasses.h"

#include "game/bricks/Brick.h"
#include "game/bricks/BrickDB.h"

#include "kiln/content/ClassRegistry.h"

void RegisterBrickClasses(kiln::ClassRegistry& registry) {
    registry.Register<Brick>();
    registry.Register<BrickDB>();
}
