#pragma once
/// `Image`: a sprite drawn over the object's rectangle, tinted by `color`. A filled image draws
/// only part of the sprite, `fillAmount` of it (0..1), uncovered from `fillOrigin` along
/// `fillMethod`: the loading bar fills from the left, a round timer clockwise from the top.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Sprite.h"
#include "kiln/ui/Graphic.h"

namespace kiln {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where a fill starts. Horizontal: Left / Right; vertical: Bottom / Top; radial: the side of
/// the circle the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
    KILN_OBJECT(Image, Graphic)
public:
    Ref<Sprite> sprite;  ///< none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  ///< 0..1, values outside are clamped when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;  ///< fit the sprite into the rectangle without stretching it

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln

KILN_ENUM(kiln::ImageType, "Simple", "Filled")
KILN_ENUM(kiln::FillMethod, "Horizontal", "Vertical", "Radial360")
KILN_ENUM(kiln::FillOrigin, "Left", "Right", "Bottom", "Top")
