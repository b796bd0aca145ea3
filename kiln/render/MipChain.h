#pragma once
/// The smaller levels of a texture's mipmap chain, made on the CPU: asking the GL driver to
/// generate them costs about 0.2 s on a software rasteriser, a tenth of start-up on its own.

#include "kiln/render/ImageFile.h"

#include <vector>

namespace kiln {

/// Levels 1, 2, … of `base`: each half the size of the one before (rounded down, at least one
/// pixel), down to 1 × 1. A pixel is the rounded average of the 2 × 2 block above it; a block
/// cut by an odd edge averages the pixels it has.
std::vector<ImagePixels> MipLevelsBelow(const ImagePixels& base);

}  // namespace kiln
