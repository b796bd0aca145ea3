#pragma once
/// `SpriteRenderer`: draws a sprite in the world, in its object's local x–y plane, seen from
/// the object's −z side (a camera looking along the object's +z sees it the right way round).
/// Its size is the sprite's pixel size / pixels per unit, times the object's scale.

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Renderer.h"
#include "kiln/render/Sprite.h"

namespace kiln {

class SpriteRenderer : public Renderer {
    KILN_OBJECT(SpriteRenderer, Renderer)
public:
    Ref<Sprite> sprite;  ///< none draws nothing
    Color color{1, 1, 1, 1};  ///< multiplies the sprite's pixels (a tint)
    bool flipX = false;
    bool flipY = false;

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
