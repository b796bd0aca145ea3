/*
 * Keeps weak references in the order meshes were added and searches them newest first; dead
 * entries are skipped by lookups and removed on the next Add.
 */
#include "kiln/nav/Navigation.h"

#include <algorithm>

namespace kiln {

const NavMesh* Navigation::MeshAt(Vec3 point) const {
    for (auto it = meshes.rbegin(); it != meshes.rend(); ++it) {
        std::shared_ptr<const NavMesh> mesh = it->lock();
        if (!mesh) continue;
        Vec3 lo = mesh->GetBounds().Min(), hi = mesh->GetBounds().Max();
        // The raw pointer outlives the local lock, so it is valid only while the mesh's owner
        // keeps it.
        if (point.x >= lo.x && point.x <= hi.x && point.z >= lo.z && point.z <= hi.z) return mesh.get();
    }
    return nullptr;
}

void Navigation::Add(std::weak_ptr<const NavMesh> mesh) {
    std::erase_if(meshes, [](const auto& m) { return m.expired(); });
    meshes.push_back(std::move(mesh));
}

}  // namespace kiln
