#pragma once
/// `Sprite`: a picture for images and sprite renderers: a part of an image file. An empty `image`
/// is a plain white square (tinted by whoever draws it), which is what flat UI panels use.
/// The pixels are read by the drawing back-end on first use; headless runs never read them.

#include "kiln/core/Math.h"
#include "kiln/core/Object.h"
#include "kiln/render/ImageFile.h"
#include "kiln/render/Rect.h"

#include <memory>
#include <string>

namespace kiln {

class Sprite : public Asset {
    KILN_OBJECT(Sprite, Asset)
public:
    std::string image;  ///< PNG file, relative to the content folder ("ui/hand.png"); empty: white
    Rect rect;  ///< the part used, pixels from the image's bottom-left; 0 × 0: all of it
    Vec2 pivot{0.5f, 0.5f};  ///< the point placed at a sprite renderer's origin, 0..1 of the rect
    float pixelsPerUnit = 100;  ///< image pixels per world unit, for sprite renderers
    /// A picture drawn in code (an icon made at load); when set it is shown instead of `image`.
    /// Not a content field. Set it once, before the sprite is first drawn: the back-end keeps
    /// the texture it makes of it.
    std::shared_ptr<const ImagePixels> pixels;

    void Reflect(FieldVisitor& v) override;

    /// Size in pixels; an empty rect gives `fallback` (the whole image, once its size is known).
    Vec2 PixelSize(Vec2 fallback = {100, 100}) const {
        return rect.width > 0 && rect.height > 0 ? rect.Size() : fallback;
    }
};

}  // namespace kiln
