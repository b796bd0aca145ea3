/*
 * Triggers the navigation mesh build from `Start`, doing nothing without a surface.
 */
#include "game/level/Level.h"

#include "kiln/core/SceneObject.h"
#include "kiln/nav/NavMeshSurface.h"

void Level::Start() {
    if (kiln::NavMeshSurface* surface = Owner().GetComponent<kiln::NavMeshSurface>()) surface->BuildNavMesh();
}
