/*
 * Lists a mesh component's fields by name for a visitor, and describes the component for outlining
 * through the mesh key and model matrix the pass helpers work out.
 */
#include "kiln/render/MeshRenderer.h"

#include "kiln/content/Fields.h"
#include "kiln/render/pass/MeshPlacement.h"

namespace kiln {

void MeshRenderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mesh", mesh);
    v.Field("size", size);
    v.Field("center", center);
    v.Field("castsShadow", castsShadow);
    v.Field("shadow", shadow);
}

std::optional<OutlinedMesh> MeshRenderer::OutlineMesh() const {
    return OutlinedMesh{pass::MeshKeyOf(*this), pass::ModelMatrixOf(*this)};
}

}  // namespace kiln
