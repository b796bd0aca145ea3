// One camera's pass: its viewport and clear, then what it draws in drawing order.

#include "kiln/render/detail/GlBackendImpl.h"

#include <cmath>

namespace kiln {

void GlBackend::Impl::DrawCamera(const CameraPass& pass) {
    GLint x = static_cast<GLint>(std::lround(pass.pixelRect.x)),
          y = static_cast<GLint>(std::lround(pass.pixelRect.y));
    GLsizei w = static_cast<GLsizei>(std::lround(pass.pixelRect.width)),
            h = static_cast<GLsizei>(std::lround(pass.pixelRect.height));
    // A rectangle that rounds to nothing, such as one 0.4 pixels wide, is skipped.
    if (w <= 0 || h <= 0) return;
    viewport = {static_cast<float>(w), static_cast<float>(h)};
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor is what keeps the clear inside this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Depth writes must be on before the clear, since the mask applies to glClear as well.
    glDepthMask(GL_TRUE);
    if (pass.clear == CameraClear::Color) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (pass.sky.a > 0) DrawSky(pass);
    } else if (pass.clear == CameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: DrawOutlines draws meshes a second time at the same depth to mark
    // the stencil.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    for (const MeshBatch& b : pass.opaque) DrawBatch(b, pass, 0);
    DrawShadows(pass);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // What blends is still tested against the opaque depth but writes none, so it cannot hide what
    // is drawn after it.
    glDepthMask(GL_FALSE);
    for (const MeshBatch& b : pass.transparent) DrawBatch(b, pass, 0);
    glDisable(GL_CULL_FACE);
    DrawParticles(pass);
    DrawWorldQuads(pass);
    DrawLines(pass);
    glEnable(GL_CULL_FACE);
    DrawOutlines(pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace kiln
