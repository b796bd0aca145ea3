#include "kiln/nav/NavClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/nav/NavMeshSurface.h"
#include "kiln/nav/NavObstacle.h"

namespace kiln {

void RegisterNavClasses(ClassRegistry& registry) {
    registry.Register<NavMeshSurface>();
    registry.Register<NavObstacle>();
}

}  // namespace kiln
