// Blob shadows: every patch of a pass in two calls, with the stencil.

#include "kiln/render/detail/GlBackendImpl.h"

#include <glm/gtc/type_ptr.hpp>

namespace kiln {

// Builds two triangles per patch, then draws the same vertices twice: first the dark cores, which
// mark the stencil, then the faint rims, which are kept out of marked pixels. A pixel therefore
// takes at most one core, however many patches overlap there.
void GlBackend::Impl::DrawShadows(const CameraPass& pass) {
    if (pass.shadows.empty()) return;
    shadowVertices.clear();
    shadowVertices.reserve(pass.shadows.size() * 6);
    for (const ShadowBlob& s : pass.shadows) {
        // The fade reaches `softness` beyond the edge, so the quad must too: a half size of 1 with
        // softness 0.25 needs 1.25.
        Vec2 ex = s.halfSize + Vec2(s.softness);
        // `az` is `ax` turned a quarter turn on the ground: (1, 0) gives x and z axes.
        Vec3 ax{s.axisX.x, 0, s.axisX.y}, az{-s.axisX.y, 0, s.axisX.x};
        Vec4 shape{s.halfSize.x, s.halfSize.y, s.softness, s.opacity};
        auto corner = [&](float sx, float sz) {
            return gl::ShadowVertex{
                s.center + ax * (sx * ex.x) + az * (sz * ex.y), {sx * ex.x, sz * ex.y}, shape};
        };
        gl::ShadowVertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        shadowVertices.insert(shadowVertices.end(), {a, b, c, a, c, d});
    }
    glUseProgram(shadowProgram);
    Mat4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(uShadowViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices.size() * sizeof(gl::ShadowVertex)),
                 shadowVertices.data(), GL_STREAM_DRAW);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the patches slightly towards the viewer, so they don't flicker against ground at the
    // same depth.
    glPolygonOffset(-1, -2);
    for (int core : {1, 0}) {
        // Rims leave the stencil alone, so overlapping rims still add up.
        glStencilOp(GL_KEEP, GL_KEEP, core ? GL_INCR : GL_KEEP);
        glUniform1i(uShadowCore, core);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices.size()));
        ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace kiln
