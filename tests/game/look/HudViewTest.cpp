// What the HUD draws over level 1 on a 540 × 960 screen: the goal strip across the top, and
// the guide's arrow — over the target when it is in the picture, at the picture's edge when it
// is not.

#include "LookFixture.h"
#include "game/guide/GuideOverlay.h"
#include "kiln/content/Instantiate.h"

namespace {

/// Pixels of the guide's yellow (the coin in the strip is left out by the caller's rows).
bool Yellow(const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 190 && p[2] < 120 && p[0] - p[2] > 110;
}

/// Dark pixels of the strip's panel.
bool Dark(const std::uint8_t* p) {
    return p[0] < 110 && p[1] < 110 && p[2] < 120;
}

int Count(const kiln::ImagePixels& img, int rowFrom, int rowTo, bool (*is)(const std::uint8_t*)) {
    int n = 0;
    for (int y = std::max(rowFrom, 0); y < std::min(rowTo, img.height); ++y)
        for (int x = 0; x < img.width; ++x) n += is(img.At(x, y));
    return n;
}

class HudView : public looktest::LookRun {};

TEST_F(HudView, TheGoalStripAndTheGuidesArrowAreDrawn) {
    StartYardInFollowView();
    Frames(20);  // the guide has looked at the level
    auto* guide = world->FindFirst<GuideOverlay>();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->Target().kind, GuideTarget::Kind::PickUp);
    ASSERT_FALSE(guide->AtEdge()) << "a producer's stack is in the picture at the start";

    const kiln::ImagePixels shot = Render();
    ASSERT_EQ(shot.height, 960);
    // The strip: 12 to 64 pixels below the top, across the width less its margins.
    const int stripRows = 960 - 64, stripTop = 960 - 12;
    const int strip = Count(shot, stripRows + 10, stripTop - 10, Dark);
    EXPECT_GT(strip, (stripTop - stripRows - 20) * 540 * 3 / 4) << "the strip's panel is drawn";
    // The arrow, somewhere below the strip.
    EXPECT_GT(Count(shot, 0, stripRows - 8, Yellow), 400) << "the arrow and the ring are drawn";

    // Carrying bricks far north of the pad: the pad is out of the picture, below it; the arrow
    // sits at the bottom edge, above the buttons.
    Brick* source = store->Template<Brick>("bricks/brick-2x3x4.json#brick");
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 2; ++i)
        player->GetInventory()->AddItem(
            kiln::Instantiate(*source, nullptr, player->GetTransform().Position(), kiln::QuatIdentity));
    player->GetTransform().SetPosition({6, 0, 10});
    Frames(90);
    ASSERT_EQ(guide->Target().kind, GuideTarget::Kind::Bring);
    EXPECT_TRUE(guide->AtEdge());
    const kiln::ImagePixels away = Render();
    EXPECT_GT(Count(away, 20, 220, Yellow), 300) << "the arrow at the bottom edge";
    EXPECT_LT(Count(away, 220, stripRows - 8, Yellow), 50) << "no ring or arrow over the picture";
}

}  // namespace
