#pragma once
/// `BlobShadow`: a soft dark patch on the ground under its object, the cheap shadow of casual
/// games that a phone's GPU and a WebGL page both afford. It lies flat at `groundHeight` under
/// the object's origin, turned with the object about the vertical, as a rounded rectangle of
/// `size` whose rim fades out over `softness`. The higher the object is above the ground, the
/// fainter and wider its shadow, until it is gone at `fadeHeight`, so a brick in flight shows
/// how high it is. Overlapping shadows darken a spot once, not once per shadow, so a column of
/// bricks casts one shadow, not a black pool.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

namespace kiln {

class BlobShadow : public Component {
    KILN_OBJECT(BlobShadow, Component)
public:
    Vec2 size{1, 1};  ///< world units across the object's x and z
    float softness = 0.25f;  ///< world units over which the rim fades out
    float opacity = 0.35f;  ///< darkness at the middle on the ground, 0..1
    float groundHeight = 0;  ///< world y of the ground it falls on
    float fadeHeight = 6;  ///< world units above the ground at which it has faded out

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
