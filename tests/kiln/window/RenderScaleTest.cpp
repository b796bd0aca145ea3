// The page's render scale follows the frame times: down at once when frames are slow, up slowly
// when they are fast, never past its floor and cap, and not back up into a scale that was slow.

#include "kiln/window/RenderScale.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

/// Feeds `windows` full windows of frames `seconds` apart; true when any changed the scale.
bool Feed(RenderScale& s, double seconds, int windows) {
    bool changed = false;
    for (int i = 0; i < windows * RenderScale::WindowFrames; ++i) changed |= s.AddFrame(seconds);
    return changed;
}

TEST(RenderScale, SlowFramesLowerItByTheTimeOverDownToTheFloor) {
    RenderScale s(0.75f, 2, 2);
    EXPECT_FALSE(Feed(s, 1.0 / 60, 1)) << "60 frames per second hold the scale";
    EXPECT_FLOAT_EQ(s.Scale(), 2);
    // 15 frames per second: four times the time, so half the scale (a quarter of the pixels).
    EXPECT_TRUE(Feed(s, 1.0 / 15, 1));
    EXPECT_NEAR(s.Scale(), 1.0f, 1e-4);
    EXPECT_NEAR(s.LastWindowSeconds(), 1.0 / 15, 1e-9);
    Feed(s, 1.0 / 10, 3);
    EXPECT_FLOAT_EQ(s.Scale(), 0.75f);
}

TEST(RenderScale, FastFramesRaiseItSlowlyToTheCapButNotIntoAScaleThatWasSlow) {
    RenderScale s(0.75f, 2, 1);
    EXPECT_FALSE(Feed(s, 1.0 / 60, 3)) << "one and a half seconds of good frames are not enough";
    EXPECT_TRUE(Feed(s, 1.0 / 60, 1));
    EXPECT_NEAR(s.Scale(), 1.15f, 1e-4);
    Feed(s, 1.0 / 60, 40);
    EXPECT_FLOAT_EQ(s.Scale(), 2) << "it stops at the cap";

    // 2 was too slow (36 frames per second): it drops, and climbs back to a step below 2 only.
    Feed(s, 1.0 / 36, 1);
    const float dropped = s.Scale();
    EXPECT_LT(dropped, 1.6f);
    Feed(s, 1.0 / 60, 8);
    EXPECT_NEAR(s.Scale(), 2 / 1.15f, 1e-4);
    // After ten seconds of good frames the slow scale is forgotten and it tries the cap again.
    Feed(s, 1.0 / 60, 20);
    EXPECT_FLOAT_EQ(s.Scale(), 2);
}

TEST(RenderScale, InBetweenFramesHoldItAndHitchesAreNoMeasure) {
    RenderScale s(0.5f, 3, 1.5f);
    EXPECT_FALSE(Feed(s, 1.0 / 52, 10)) << "52 frames per second: neither slow nor fast";
    // A hidden page's one long frame, and frames of no time, count for nothing.
    for (double seconds : {3.0, 0.0, -1.0}) EXPECT_FALSE(s.AddFrame(seconds));
    EXPECT_FALSE(Feed(s, 1.0 / 60, 1));
    EXPECT_FLOAT_EQ(s.Scale(), 1.5f);
    EXPECT_FLOAT_EQ(RenderScale(1, 2, 5).Scale(), 2) << "the start is clamped to the cap";
    EXPECT_FLOAT_EQ(RenderScale(1, 2, 0.1f).Scale(), 1) << "and to the floor";
}

}  // namespace
}  // namespace kiln
