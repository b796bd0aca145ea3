#pragma once
/// `BrickIcon`: the picture of a brick shown on order lines, build boards and signs, drawn in
/// code from the brick's own size when the game loads, so a half brick, a plate and a brick
/// tell apart at a glance. It shows the brick from above and to the front, its studs on top,
/// in greys that the colour it is shown in tints (top lightest, the sides darker), with a dark
/// outline; a special brick gets a star-like light on its front.

#include <memory>

#include "kiln/core/Math.h"
#include "kiln/render/ImageFile.h"

class Brick;
class BrickDB;

namespace BrickIcon {

/// Edge of the square picture, in pixels.
inline constexpr int Size = 128;

/// The picture of a brick `studs` studs across (x), `rows` studs deep (z) and `height` world
/// units high, each stud half a world unit apart.
kiln::ImagePixels Paint(int studs, int rows, float height, bool special);

/// Paints the icon sprite of every brick of `catalogue` from its size (bricks sharing a sprite
/// share the picture of the first). Bricks without an icon are left alone.
void PaintCatalogue(const BrickDB& catalogue);

}  // namespace BrickIcon
