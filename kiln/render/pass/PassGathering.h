#pragma once
/// Gathering one camera's pass (`RenderSystem::BuildCameraPass`), a concern a file: the light,
/// the meshes, the particles, the sprites and texts in the world, the blob shadows and the
/// outlines. Each kind of renderer is asked for on its own through the World's class index
/// (`World::FindAll`), so its members come in creation order; what a gatherer adds is sorted
/// there where the drawing order matters.

#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraPass.h"
#include "kiln/render/Lighting.h"
#include "kiln/render/RenderSystem.h"

#include <vector>

namespace kiln::pass {

/// What a camera's pass is gathered from.
struct PassInput {
    const World& world;
    const Camera& camera;
    const RenderSystem& render;  ///< its sorting layers

    bool Sees(const Component& c) const { return camera.SeesLayer(c.Owner().Layer()); }
    int SortingLayer(std::string_view name) const { return render.SortingLayerIndex(name); }
};

/// The scene's light: the first `Light`, else the default light of `Lighting`.
Lighting SceneLighting(const World& world);
/// The mesh renderers into opaque and see-through batches (`pass.view` set first: see-through
/// batches and their instances are sorted farthest first).
void GatherMeshes(const PassInput& in, CameraPass& pass);
/// The live particles, a batch per material and sorting place, farthest first.
void GatherParticles(const PassInput& in, CameraPass& pass);
/// Sprites and texts standing in the world, by sorting layer, order and distance.
void GatherWorldQuads(const PassInput& in, CameraPass& pass);
/// The blob shadows of `BlobShadow` components and of mesh renderers that cast one, lowest first.
std::vector<ShadowBlob> GatherShadows(const PassInput& in);
/// The rims of the `Outline` sets the camera sees.
void GatherOutlines(const PassInput& in, CameraPass& pass);

}  // namespace kiln::pass
