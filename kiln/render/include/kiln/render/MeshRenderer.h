#pragma once
/// `MeshRenderer`: draws a primitive mesh (`MeshKind`) of `size` around `center`, both in the
/// object's local units, lit by the scene's light, with the renderer's material. A brick's
/// author gives it the same size and centre as its box collider, so the studs follow the
/// collider: the mesh is the collider's box with studs on top.

#include "kiln/core/Math.h"
#include "kiln/render/MeshKind.h"
#include "kiln/render/Renderer.h"

namespace kiln {

class MeshRenderer : public Renderer {
    KILN_OBJECT(MeshRenderer, Renderer)
public:
    MeshKind mesh = MeshKind::Box;
    Vec3 size{1, 1, 1};  ///< local units: the box the mesh fills
    Vec3 center{0, 0, 0};  ///< local units: the middle of that box

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
