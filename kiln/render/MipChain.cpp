/*
 * Builds a texture's smaller levels by halving each one from the level before it until both sides
 * are 1. The base is not in the result: 8 × 2 gives 4 × 1, 2 × 1 and 1 × 1, and a 1 × 1 base gives
 * an empty list.
 */
#include "kiln/render/MipChain.h"

#include <algorithm>

namespace kiln {
namespace {

ImagePixels Halve(const ImagePixels& src) {
    ImagePixels dst;
    dst.width = std::max(src.width / 2, 1);
    dst.height = std::max(src.height / 2, 1);
    dst.rgba.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height) * 4);
    for (int y = 0; y < dst.height; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.width - 1);
            // A 1-pixel-wide or -high source repeats its one row or column: the average stays exact.
            const std::uint8_t* p[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
            std::uint8_t* out =
                &dst.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) + x) * 4];
            // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1. The sum is an int, so four
            // 255s come back as 255.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return dst;
}

}  // namespace

std::vector<ImagePixels> MipLevelsBelow(const ImagePixels& base) {
    std::vector<ImagePixels> levels;
    const ImagePixels* above = &base;
    while (above->width > 1 || above->height > 1) {
        levels.push_back(Halve(*above));
        // Growing the vector can move its elements, so the pointer is taken again after each push.
        above = &levels.back();
    }
    return levels;
}

}  // namespace kiln
