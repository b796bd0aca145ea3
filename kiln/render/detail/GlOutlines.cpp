// Outlines: a rim round the meshes of a set, through the stencil.

#include "kiln/render/detail/GlBackendImpl.h"

#include <algorithm>

namespace kiln {

void GlBackend::Impl::DrawOutlines(const CameraPass& pass) {
    for (const OutlineDraw& o : pass.outlines) {
        glEnable(GL_STENCIL_TEST);
        glClear(GL_STENCIL_BUFFER_BIT);
        // Mark where the outlined meshes show...
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        for (const MeshBatch& b : o.batches) DrawBatch(b, pass, 0);
        // ...then draw the grown meshes everywhere else: the rim.
        glStencilFunc(GL_NOTEQUAL, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        for (const MeshBatch& b : o.batches) DrawBatch(b, pass, std::max(o.width, 0.5f));
        glEnable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
    }
}

}  // namespace kiln
