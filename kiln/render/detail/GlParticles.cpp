// Particles: camera-facing quads, one instanced call per batch.

#include "kiln/render/detail/GlBackendImpl.h"

#include <glm/gtc/type_ptr.hpp>

namespace kiln {

// Draws each non-empty batch with one instanced call: the particles are packed into the shared
// `instanceData`, uploaded to `instanceBuffer`, and turned into quads by the vertex shader. The
// program, uniforms and vertex array are set once because they hold for the whole pass. Depth and
// blend state are used as the caller left them.
void GlBackend::Impl::DrawParticles(const CameraPass& pass) {
    if (pass.particles.empty()) return;
    Mat4 vp = pass.projection * pass.view;
    // The camera's right and up axes in the world: the first two rows of the view rotation.
    Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    // glm indexes the column first, so these three elements run along row 1.
    Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(uParticleViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3f(uParticleRight, right.x, right.y, right.z);
    glUniform3f(uParticleUp, up.x, up.y, up.z);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (const ParticleBatch& b : pass.particles) {
        if (b.particles.empty()) continue;
        // Sized to exactly this batch, even after a larger one, because the upload below takes its
        // byte count from the vector.
        instanceData.resize(b.particles.size() * gl::ParticleFloats);
        float* out = instanceData.data();
        for (const ParticleInstance& p : b.particles) {
            out[0] = p.position.x;
            out[1] = p.position.y;
            out[2] = p.position.z;
            out[3] = p.size;
            out[4] = p.color.r;
            out[5] = p.color.g;
            out[6] = p.color.b;
            out[7] = p.color.a;
            out += gl::ParticleFloats;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                     instanceData.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.particles.size()));
        ++drawCalls;
    }
    glBindVertexArray(0);
}

}  // namespace kiln
