/*
 * Builds one draw per `Outline` from the listed renderers that answer with a mesh, grouping equal
 * meshes into one batch. A renderer listed by two outlines gets a rim from each.
 */
#include "kiln/render/Outline.h"
#include "kiln/render/pass/PassGathering.h"

#include <algorithm>

namespace kiln::pass {

void GatherOutlines(const PassInput& in, CameraPass& pass) {
    for (const Outline* o : in.world.FindAll<Outline>()) {
        OutlineDraw draw{o->color, o->width, {}};
        for (const Ref<Renderer>& ref : o->renderers) {
            const Renderer* r = ref.Get();
            if (!r || !r->IsActiveAndEnabled() || !in.Sees(*r)) continue;
            // Only what has a rim to draw answers (meshes); sprites and texts in the set don't.
            const std::optional<OutlinedMesh> shape = r->OutlineMesh();
            if (!shape) continue;
            auto b = std::find_if(draw.batches.begin(), draw.batches.end(),
                                  [&](const MeshBatch& x) { return x.mesh == shape->mesh; });
            if (b == draw.batches.end()) {
                MeshBatch fresh;
                fresh.mesh = shape->mesh;
                draw.batches.push_back(std::move(fresh));
                // `push_back` may move the vector's storage, so the old iterator is replaced.
                b = draw.batches.end() - 1;
            }
            b->instances.push_back({shape->model, o->color, SurfaceMark::None, 0});
        }
        // An outline whose renderers are all unseen, gone or without a mesh adds nothing.
        if (!draw.batches.empty()) pass.outlines.push_back(std::move(draw));
    }
}

}  // namespace kiln::pass
