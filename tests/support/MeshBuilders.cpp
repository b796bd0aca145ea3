/*
 * Puts a renderer on an object that MakeObject creates without a parent, and returns the renderer,
 * not the object, for further setup.
 */
#include "tests/support/MeshBuilders.h"

#include "tests/support/SceneBuilders.h"

namespace kiln {

MeshRenderer& MakeMesh(World& world, MeshKind kind, Vec3 size, Vec3 position,
                       const std::shared_ptr<Material>& material) {
    MeshRenderer& m = MakeObject(world, "Mesh", position).AddComponent<MeshRenderer>();
    m.mesh = kind;
    m.size = size;
    m.SetSharedMaterial(material);
    return m;
}

}  // namespace kiln
