#pragma once
/// `NavMeshSurface`: builds the navigation mesh of everything below its object (a level) when
/// asked, and hands it to the World's `Navigation` for agents to path on.
///
/// What it is built from: the static solid box colliders on its object and below (enabled, on
/// active objects, no rigid body on them or above them); their upward faces are the ground.
/// Those under a `NavObstacle` are obstacles instead. Triggers, moving bodies and other
/// collider shapes are left out.

#include <memory>

#include "kiln/core/Component.h"
#include "kiln/nav/NavMesh.h"
#include "kiln/nav/NavMeshSettings.h"

namespace kiln {

class NavMeshSurface : public Component {
    KILN_OBJECT(NavMeshSurface, Component)
public:
    NavMeshSettings settings;

    void Reflect(FieldVisitor& v) override;

    /// Builds (or rebuilds) the mesh from what is below now, or loads it when the World's
    /// `NavMeshBakes` has it baked for exactly that (and when baking, writes it there). Logs one
    /// line with the time and the polygon count, or an error naming the object when nothing
    /// walkable was found. True when there is a mesh.
    bool BuildNavMesh();
    /// The mesh built last, or nullptr.
    const NavMesh* Mesh() const { return mesh.get(); }
    /// Whether that mesh was loaded from its baked file rather than built.
    bool MeshWasBaked() const { return baked; }
    /// What the mesh is built from, collected from the colliders below as they are now.
    NavMeshInput CollectInput() const;

private:
    std::shared_ptr<const NavMesh> mesh;
    bool baked = false;
};

}  // namespace kiln
