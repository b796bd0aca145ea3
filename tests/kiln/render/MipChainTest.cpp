/*
 * Checks the half-size images that MipLevelsBelow makes from a base image: their sizes, rounding
 * and odd edges. Grey builds the inputs.
 */
#include "kiln/render/MipChain.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

// Puts each value in all four channels, so a test may read whichever it likes; there must be width
// × height values.
ImagePixels Grey(int width, int height, std::vector<std::uint8_t> values) {
    ImagePixels image{width, height, {}};
    for (std::uint8_t v : values) image.rgba.insert(image.rgba.end(), {v, v, v, v});
    return image;
}

TEST(MipChainTest, EveryLevelHalvesDownToOnePixel) {
    // From 4 × 1 on, the height stays at 1 while the width goes on halving. The base isn't in the
    // result, so a 1 × 1 image gives no levels.
    const std::vector<ImagePixels> levels = MipLevelsBelow(Grey(8, 2, std::vector<std::uint8_t>(16, 9)));
    std::vector<std::pair<int, int>> sizes;
    for (const ImagePixels& l : levels) sizes.emplace_back(l.width, l.height);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}, {1, 1}}));
    EXPECT_TRUE(MipLevelsBelow(Grey(1, 1, {5})).empty());
}

TEST(MipChainTest, APixelIsTheRoundedAverageOfItsBlock) {
    // Bottom row first: 0 10 / 20 31 average to 15.25 → 15; 255 255 / 255 254 to 254.75 → 255.
    const ImagePixels base = Grey(4, 2, {0, 10, 255, 255, 20, 31, 255, 254});
    const std::vector<ImagePixels> levels = MipLevelsBelow(base);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].At(0, 0)[0], 15);
    EXPECT_EQ(levels[0].At(1, 0)[3], 255);
    // In integers this is 271 / 2 = 135; the + 1 is what rounds a half up.
    EXPECT_EQ(levels[1].At(0, 0)[0], (15 + 255 + 1) / 2);
}

TEST(MipChainTest, AnOddEdgeKeepsTheAverageOfWhatItHas) {
    // 3 × 1: the level is 1 × 1 from the first two pixels; a 1 × 3 column halves to its first two.
    EXPECT_EQ(MipLevelsBelow(Grey(3, 1, {100, 200, 7}))[0].At(0, 0)[0], 150);
    EXPECT_EQ(MipLevelsBelow(Grey(1, 3, {40, 60, 7}))[0].At(0, 0)[0], 50);
}

}  // namespace
}  // namespace kiln
