// The lateral arc solver: the launch passes the apex height half-way and reaches the target at the end.

#include "kelvo/base/trajectory/BallisticTrajectory.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using Kelvo::Base::BallisticTrajectory;
using kiln::Vec3;

struct ArcCase {
    const char* name;
    Vec3 start, target;
    float speed, apex;
};

class LateralArc : public ::testing::TestWithParam<ArcCase> {};

/// Where the thrown thing is after `t` seconds: constant sideways speed, falling with `g`.
Vec3 At(Vec3 start, Vec3 velocity, float g, float t) {
    return start + velocity * t + Vec3(0, -0.5f * g * t * t, 0);
}

TEST_P(LateralArc, PassesTheApexHeightHalfWayAndLandsOnTheTarget) {
    const ArcCase& c = GetParam();
    Vec3 velocity;
    float g = -1;
    ASSERT_TRUE(
        BallisticTrajectory::solve_ballistic_arc_lateral(c.start, c.speed, c.target, c.apex, velocity, g));
    float lateral = std::hypot(c.target.x - c.start.x, c.target.z - c.start.z);
    float time = lateral / c.speed;
    EXPECT_NEAR(std::hypot(velocity.x, velocity.z), c.speed, 1e-4f);
    Vec3 half = At(c.start, velocity, g, time / 2);
    EXPECT_NEAR(half.y, c.apex, 1e-4f);
    if (c.start.y == c.target.y) {
        // Between equal heights the half-way point is the top of the path.
        EXPECT_NEAR(velocity.y - g * time / 2, 0.0f, 1e-4f);
    }
    Vec3 end = At(c.start, velocity, g, time);
    EXPECT_LT(glm::distance(end, c.target), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateralArc,
                         ::testing::Values(ArcCase{"OneSecondFlat", {0, 0, 0}, {6.2f, 0, 0}, 6.2f, 1.4f},
                                           ArcCase{"UpToAShelf", {0, 0, 0}, {0, 2, 6.2f}, 6.2f, 3.4f},
                                           ArcCase{"MachineFlight", {0, 0, 0}, {3, 1, 4}, 10, 1.4f},
                                           ArcCase{"DownAndBack", {2, 3, -1}, {-4, 0.5f, 5}, 7.5f, 3.4f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LateralArcEdges, MachineFlightNumbers) {
    // 5 units sideways at 10 units per second up to height 1, apex 1.4: half a second.
    Vec3 velocity;
    float g = 0;
    ASSERT_TRUE(
        BallisticTrajectory::solve_ballistic_arc_lateral({0, 0, 0}, 10, {5, 1, 0}, 1.4f, velocity, g));
    EXPECT_FLOAT_EQ(g, 4 * (2 * 1.4f - 0 - 1) / (0.5f * 0.5f));
    EXPECT_FLOAT_EQ(velocity.y, (4 * 1.4f - 1) / 0.5f);
    EXPECT_FLOAT_EQ(velocity.x, 10);
    EXPECT_EQ(velocity.z, 0);
}

TEST(LateralArcEdges, StraightAboveHasNoSolution) {
    Vec3 velocity{1, 1, 1};
    float g = 5;
    EXPECT_FALSE(
        BallisticTrajectory::solve_ballistic_arc_lateral({1, 0, 1}, 6.2f, {1, 4, 1}, 5.4f, velocity, g));
    EXPECT_EQ(velocity, Vec3(0, 0, 0));
    EXPECT_EQ(g, 0);
}

TEST(LateralArcEdges, OffsetTooShortForADirectionHasNoSidewaysSpeed) {
    Vec3 velocity;
    float g = 0;
    EXPECT_TRUE(
        BallisticTrajectory::solve_ballistic_arc_lateral({0, 0, 0}, 6.2f, {4e-6f, 0, 0}, 1.4f, velocity, g));
    EXPECT_EQ(velocity.x, 0);
    EXPECT_EQ(velocity.z, 0);
    EXPECT_GT(velocity.y, 0);
    EXPECT_GT(g, 0);
}

}  // namespace
