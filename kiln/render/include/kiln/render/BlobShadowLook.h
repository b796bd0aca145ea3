#pragma once
/// `BlobShadowLook`: how a blob shadow looks (see `BlobShadow` for what each setting does). The
/// `BlobShadow` component and a mesh renderer's own shadow both hold one and are drawn the same
/// way from it.

#include "kiln/core/Math.h"

namespace kiln {

class FieldVisitor;

struct BlobShadowLook {
    Vec2 size{1, 1};  ///< world units across the object's x and z
    float softness = 0.25f;  ///< world units over which the rim fades out
    float opacity = 0.35f;  ///< darkness at the middle on the ground, 0..1
    float groundHeight = 0;  ///< world y of the ground it falls on
    float fadeHeight = 6;  ///< world units above the ground at which it has faded out

    void Reflect(FieldVisitor& v);
};

}  // namespace kiln
