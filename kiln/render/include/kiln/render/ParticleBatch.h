#pragma once
/// `ParticleBatch`: the particles drawn with one material (part of the frame draw list,
/// `FrameDrawList`).

#include "kiln/render/Material.h"
#include "kiln/render/ParticleRenderer.h"

#include <vector>

namespace kiln {

/// The particles of every particle renderer that draws with one material: one instanced draw
/// of camera-facing quads, the particles farthest first.
struct ParticleBatch {
    const Material* material = nullptr;  ///< none: plain white
    int sortingLayer = 0, sortingOrder = 0;
    std::vector<ParticleInstance> particles;  ///< colours already tinted by the material
};

}  // namespace kiln
