#pragma once

#include "kiln/core/Component.h"

/// The root of every level template. A level is built as a copy of its template under the
/// level mode and destroyed by a restart. On its first frame it builds the level's navigation
/// mesh with the `NavMeshSurface` beside it (a level without one has no navigation mesh, and
/// agents in it walk straight lines).
class Level : public kiln::Component {
    KILN_OBJECT(Level, kiln::Component)
protected:
    void Start() override;
};
