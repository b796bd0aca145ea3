#pragma once
/// `MeshRenderer`: draws a primitive mesh (`MeshKind`) of `size` around `center`, both in the
/// object's local units, lit by the scene's light, with the renderer's material. A brick's
/// author gives it the same size and centre as its box collider, so the studs follow the
/// collider: the mesh is the collider's box with studs on top. With `castsShadow` it also
/// lays a blob shadow (`shadow`, see `BlobShadow`) under its object while it draws.

#include "kiln/core/Math.h"
#include "kiln/render/BlobShadowLook.h"
#include "kiln/render/MeshKind.h"
#include "kiln/render/Renderer.h"

namespace kiln {

class MeshRenderer : public Renderer {
    KILN_OBJECT(MeshRenderer, Renderer)
public:
    MeshKind mesh = MeshKind::Box;
    bool castsShadow = false;  ///< lays `shadow` under the object
    /// Not authored: off hides the shadow for a while (a carried brick's), keeping the setting.
    bool shadowShown = true;
    Vec3 size{1, 1, 1};  ///< local units: the box the mesh fills
    Vec3 center{0, 0, 0};  ///< local units: the middle of that box
    BlobShadowLook shadow;

    void Reflect(FieldVisitor& v) override;
    /// The mesh with its size and centre, where the object stands now.
    std::optional<OutlinedMesh> OutlineMesh() const override;
};

}  // namespace kiln
