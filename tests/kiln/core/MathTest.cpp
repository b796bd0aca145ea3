/*
 * Checks the rotation, stepping and pose functions against hand-worked directions and against glm.
 * Rotations are judged by where they carry an axis or by how far apart two quaternions are, not
 * component by component. Exact equality is kept for results that must be a given value, and bit
 * patterns for the pose helpers. The tests share no state.
 */
#include "kiln/core/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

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
    // q and -q are the same rotation, so a dot product of -1 matches as well as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 10, 180}, {80, 200, 45}, {0, 0, 0}};
    for (Vec3 c : cases) {
        // Compared as rotations, because different angle triples can describe the same turn.
        Quat back = Euler(EulerAngles(Euler(c)));
        EXPECT_LT(AngleBetween(back, Euler(c)), 1e-2f) << c.x << "," << c.y << "," << c.z;
    }
    // Angles come back non-negative here: -90 is reported as 270.
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
    Vec3 dir = glm::normalize(Vec3(1, 0.5f, -2));
    Quat q = LookRotation(dir);
    ExpectNear(q * Axis::Forward, dir);
    // Up stays as close to world up as it can: no roll.
    EXPECT_NEAR((q * Axis::Right).y, 0.0f, 1e-5f);
    // A level right axis would also fit an upside-down result; this rules that out.
    EXPECT_GT((q * Axis::Up).y, 0.0f);
    ExpectNear(LookRotation(Axis::Right) * Axis::Forward, Axis::Right);
    // Degenerate inputs give a valid rotation rather than NaNs.
    EXPECT_EQ(LookRotation(Vec3(0)), QuatIdentity);
    // Straight up is parallel to world up, which then can't settle the roll, so only forward is
    // checked.
    ExpectNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up);
}

TEST(Math, StepHelpersLandExactly) {
    // The step of 2 exceeds the distance of 1, so the result is the target, not (2, 0, 0).
    EXPECT_EQ(MoveTowards({0, 0, 0}, {1, 0, 0}, 2.0f), Vec3(1, 0, 0));
    ExpectNear(MoveTowards({0, 0, 0}, {10, 0, 0}, 2.0f), {2, 0, 0});
    Quat to = Euler(0, 180, 0);
    Quat half = RotateTowards(QuatIdentity, to, 90);
    EXPECT_NEAR(AngleBetween(half, QuatIdentity), 90.0f, 1e-3f);
    // Half a degree beyond the 180 needed, so rounding in the measured angle can't leave the turn
    // short of `to`.
    EXPECT_EQ(RotateTowards(QuatIdentity, to, 180.5f), to);
    // Opposite vectors have a zero cross product, so the turn axis can't come from it.
    ExpectNear(FromToRotation(Axis::Forward, -Axis::Forward) * Axis::Forward, -Axis::Forward);
    ExpectNear(FromToRotation(Axis::Right, Axis::Up) * Axis::Right, Axis::Up);
}

// Poses are worked out with these in place of glm's own, and recordings replay to the same state
// hash only if they give the same bits: signed zeros, rotations a little off unit length.
TEST(Math, PoseHelpersGiveGlmsBits) {
    // Float == takes -0.0f and 0.0f as equal; comparing the raw bits tells them apart.
    auto bits = [](auto v) {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < v.length(); ++i) out.push_back(std::bit_cast<std::uint32_t>(v[i]));
        return out;
    };
    const Quat quats[] = {QuatIdentity,           Quat(1, -0.0f, 0, -0.0f),      AngleAxis(90, Axis::Up),
                          Euler(12.5f, 200, -33), Quat(0.9f, 0.1f, -0.3f, 0.2f), Quat(2, 0, 0, 0),
                          Quat(0, 0, 0, 0)};
    for (const Quat& q : quats) {
        EXPECT_EQ(bits(Normalize(q)), bits(glm::normalize(q)));
        // The inverse divides by this dot product, so the all-zero quaternion is compared through
        // Normalize alone.
        if (glm::dot(q, q) > 0) {
            EXPECT_EQ(bits(Inverse(q)), bits(glm::inverse(q)));
        }
    }
    const Mat4 matrices[] = {Mat4(1.0f), TRS({3, 0, -0.0f}, QuatIdentity, {1, 1, 1}),
                             TRS({-2.5f, 1, 7}, Euler(10, 75, 3), {1, 2, 0.5f}),
                             glm::inverse(TRS({4, -1, 2}, Euler(0, 33, 0), {1, 1, 1}))};
    const Vec3 points[] = {{0, 0, 0}, {-0.0f, 0.2f, -0.0f}, {1.5f, -3, 1e-8f}, {-600, 0.4f, 12}};
    for (const Mat4& m : matrices)
        for (Vec3 p : points) EXPECT_EQ(bits(TransformedPoint(m, p)), bits(Vec3(m * Vec4(p, 1.0f))));
}

}  // namespace
}  // namespace kiln
