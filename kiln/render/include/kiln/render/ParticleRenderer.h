#pragma once
/// `ParticleRenderer`: base of renderers that draw many small camera-facing quads (particle
/// systems, kiln/anim). The render step asks each for its live particles; those of every
/// renderer that draws with the same material go out in one instanced draw. The material's
/// colour tints every particle; particles always blend over the scene (their edges are soft),
/// after see-through meshes and before world sprites and texts.

#include <vector>

#include "kiln/core/Math.h"
#include "kiln/render/Renderer.h"

namespace kiln {

/// One particle as drawn: a round soft-edged quad facing the camera.
struct ParticleInstance {
    Vec3 position{0, 0, 0};  ///< world centre
    float size = 1;  ///< world width and height
    Color color{1, 1, 1, 1};
};

class ParticleRenderer : public Renderer {
    KILN_ABSTRACT(ParticleRenderer, Renderer)
public:
    /// Whether there is anything to draw (so the render step skips the rest at once).
    virtual bool HasParticles() const = 0;
    /// Appends the live particles as they are to be drawn this frame.
    virtual void AppendParticles(std::vector<ParticleInstance>& out) const = 0;

protected:
    ParticleRenderer() = default;
    ParticleRenderer(const ParticleRenderer&) = default;
};

}  // namespace kiln
