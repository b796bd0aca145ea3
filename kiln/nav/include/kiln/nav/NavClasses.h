#pragma once

namespace kiln {
class ClassRegistry;

/// "NavMeshSurface", "NavObstacle".
void RegisterNavClasses(ClassRegistry& registry);
}  // namespace kiln
