#pragma once
/// `Navigation`: the World's built navigation meshes (`World::Service<Navigation>()`), one per
/// `NavMeshSurface` that has built; agents ask it for the mesh they stand on. Meshes are held
/// weakly: a mesh goes when its surface does.

#include <memory>
#include <vector>

#include "kiln/core/World.h"
#include "kiln/nav/NavMesh.h"

namespace kiln {

class Navigation : public WorldService {
public:
    explicit Navigation(World&) {}

    /// The mesh added last whose box holds `point` across (x and z), or nullptr.
    const NavMesh* MeshAt(Vec3 point) const;
    void Add(std::weak_ptr<const NavMesh> mesh);

private:
    std::vector<std::weak_ptr<const NavMesh>> meshes;
};

}  // namespace kiln
