/*
 * Pins down the conventions of the rotation helpers, with angles in degrees, and the exact landing
 * of the step helpers. Most checks turn a known axis and compare where it ends up, since one
 * rotation can be written as several quaternions or angle triples.
 */
#include "kiln/core/Math.h"

#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

namespace kiln {
namespace {

TEST(Math, PositiveTurnAboutUpTakesForwardToRight) {
    ExpectNear(Euler(0, 90, 0) * Axis::Forward, Axis::Right);
    ExpectNear(Euler(90, 0, 0) * Axis::Forward, -Axis::Up);  // nose down
    ExpectNear(Euler(0, 0, 90) * Axis::Right, Axis::Up);
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quat q = Euler(30, 45, 60);
    Quat manual = AngleAxis(45, Axis::Up) * AngleAxis(30, Axis::Right) * AngleAxis(60, Axis::Forward);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 10, 180}, {80, 200, 45}, {0, 0, 0}};
    for (Vec3 c : cases) {
        // Compares rotations, not angles, because the triple that comes back may differ from the
        // one put in.
        Quat back = Euler(EulerAngles(Euler(c)));
        EXPECT_LT(AngleBetween(back, Euler(c)), 1e-2f) << c.x << "," << c.y << "," << c.z;
    }
    // Angles come back without a minus sign: -90 is reported as 270.
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
    Vec3 dir = glm::normalize(Vec3(1, 0.5f, -2));
    Quat q = LookRotation(dir);
    ExpectNear(q * Axis::Forward, dir);
    // Up stays as close to world up as it can: no roll.
    EXPECT_NEAR((q * Axis::Right).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Axis::Up).y, 0.0f);
    ExpectNear(LookRotation(Axis::Right) * Axis::Forward, Axis::Right);
    // Degenerate inputs give a valid rotation rather than NaNs.
    EXPECT_EQ(LookRotation(Vec3(0)), QuatIdentity);
    ExpectNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up);
}

TEST(Math, StepHelpersLandExactly) {
    EXPECT_EQ(MoveTowards({0, 0, 0}, {1, 0, 0}, 2.0f), Vec3(1, 0, 0));
    ExpectNear(MoveTowards({0, 0, 0}, {10, 0, 0}, 2.0f), {2, 0, 0});
    Quat to = Euler(0, 180, 0);
    Quat half = RotateTowards(QuatIdentity, to, 90);
    EXPECT_NEAR(AngleBetween(half, QuatIdentity), 90.0f, 1e-3f);
    // The step exceeds the 180 degrees left, so the target itself is returned, equal bit by bit.
    EXPECT_EQ(RotateTowards(QuatIdentity, to, 180.5f), to);
    ExpectNear(FromToRotation(Axis::Forward, -Axis::Forward) * Axis::Forward, -Axis::Forward);
    ExpectNear(FromToRotation(Axis::Right, Axis::Up) * Axis::Right, Axis::Up);
}

}  // namespace
}  // namespace kiln
