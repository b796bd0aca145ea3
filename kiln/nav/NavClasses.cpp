/*
 * Exposes the six agent and grid settings to a field visitor under fixed string keys, and
 * registers the surface and obstacle component types with the class registry; it holds no state
 * itself.
 */
#include "kiln/nav/NavClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/nav/NavMeshSettings.h"
#include "kiln/nav/NavMeshSurface.h"
#include "kiln/nav/NavObstacle.h"

namespace kiln {

void NavMeshSettings::Reflect(FieldVisitor& v) {
    v.Field("agentRadius", agentRadius);
    v.Field("agentHeight", agentHeight);
    v.Field("agentMaxClimb", agentMaxClimb);
    v.Field("agentMaxSlope", agentMaxSlope);
    v.Field("cellSize", cellSize);
    v.Field("cellHeight", cellHeight);
}

void RegisterNavClasses(ClassRegistry& registry) {
    registry.Register<NavMeshSurface>();
    registry.Register<NavObstacle>();
}

}  // namespace kiln
