#pragma once
/// `BlobShadow`: a soft dark patch on the ground under its object, the cheap shadow of casual
/// games that a phone's GPU and a WebGL page both afford. It lies flat at `groundHeight` under
/// the object's origin, turned with the object about the vertical, as a rounded rectangle of
/// `size` whose rim fades out over `softness`. The higher the object is above the ground, the
/// fainter and wider its shadow, until it is gone at `fadeHeight`, so a brick in flight shows
/// how high it is. Overlapping shadows darken a spot once, not once per shadow, so a column of
/// bricks casts one shadow, not a black pool.
///
/// The component is for objects without a mesh renderer (the character's body); a mesh
/// renderer casts the same shadow itself (`MeshRenderer::castsShadow`), so the thousands of
/// bricks don't each carry a component for it. Its fields are those of `BlobShadowLook`.

#include "kiln/core/Component.h"
#include "kiln/render/BlobShadowLook.h"

namespace kiln {

class BlobShadow : public Component {
    KILN_OBJECT(BlobShadow, Component)
public:
    BlobShadowLook look;

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
