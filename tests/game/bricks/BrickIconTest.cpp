// Brick icons drawn from the bricks' shapes: a plate is drawn flat and wide, a tall brick tall,
// a brick with more studs wider, each with a see-through background and a dark rim; a
// special brick's front carries a light. BRICKWORKS_KEEP_SHOTS=DIR writes the pictures there.

#include "game/bricks/BrickIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Box {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return top - bottom + 1; }
};

/// The rectangle of the picture's opaque pixels.
Box Opaque(const kiln::ImagePixels& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[3] > 128) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
            }
    return b;
}

void Keep(const kiln::ImagePixels& img, const std::string& name) {
    const char* dir = std::getenv("BRICKWORKS_KEEP_SHOTS");
    if (!dir || !*dir) return;
    std::ofstream out(std::string(dir) + "/" + name + ".pam", std::ios::binary);
    out << "P7\nWIDTH " << img.width << "\nHEIGHT " << img.height
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = img.height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(img.At(0, y)), img.width * 4);
}

TEST(BrickIcon, ShapesTellApart) {
    const kiln::ImagePixels plate = BrickIcon::Paint(2, 2, 0.36f, false);
    const kiln::ImagePixels tall = BrickIcon::Paint(2, 3, 1.6f, false);
    const kiln::ImagePixels half = BrickIcon::Paint(2, 3, 0.8f, false);
    const kiln::ImagePixels special = BrickIcon::Paint(4, 3, 1.6f, true);
    Keep(plate, "plate-2x2");
    Keep(tall, "brick-2x3x4");
    Keep(half, "brick-2x3x2");
    Keep(special, "special-4x3x4");
    ASSERT_EQ(plate.width, BrickIcon::Size);
    ASSERT_EQ(plate.height, BrickIcon::Size);

    const Box p = Opaque(plate), t = Opaque(tall), h = Opaque(half);
    EXPECT_GT(p.Width(), p.Height()) << "a plate is drawn flat";
    EXPECT_GT(t.Height() * 100 / t.Width(), h.Height() * 100 / h.Width())
        << "a tall brick is drawn taller than a half";
    EXPECT_EQ(plate.At(0, 0)[3], 0) << "the background shows through";

    // Greys the colour tints: light on the top, darker on the sides, a dark rim round it all.
    int light = 0, rim = 0;
    for (int y = 0; y < tall.height; ++y)
        for (int x = 0; x < tall.width; ++x) {
            const std::uint8_t* px = tall.At(x, y);
            if (px[3] < 200) continue;
            EXPECT_TRUE(px[0] == px[1] && px[1] == px[2]) << "grey at " << x << ", " << y;
            light += px[0] > 230;
            rim += px[0] < 60;
        }
    EXPECT_GT(light, 300);
    EXPECT_GT(rim, 100);

    // The special brick's light: more of its front is white than a plain brick of its shape.
    const kiln::ImagePixels plain = BrickIcon::Paint(4, 3, 1.6f, false);
    int whiteSpecial = 0, whitePlain = 0;
    for (int i = 0; i < BrickIcon::Size * BrickIcon::Size; ++i) {
        whiteSpecial += special.rgba[i * 4] > 250;
        whitePlain += plain.rgba[i * 4] > 250;
    }
    EXPECT_GT(whiteSpecial, whitePlain + 100);
}

}  // namespace
