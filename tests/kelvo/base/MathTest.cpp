/*
 * Checks the range type, step rounding, angles and the test for opposite directions. Simple
 * results are written out as numbers, while random draws are compared with a second generator of
 * the same seed and directions are tried in every pairing. Several cases pin down edges that
 * callers may rely on, such as inclusive range ends and halves that go to the even step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kelvo/base/math/Direction.h"
#include "kelvo/base/math/MinMax.h"
#include "kelvo/base/math/MiscMath.h"
#include "kiln/core/Random.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

TEST(MinMaxTest, ConstructorsOrderTheEnds) {
    MinMax r(5, 2);
    EXPECT_EQ(r, MinMax(2, 5));
    EXPECT_EQ(r.min, 2);
    EXPECT_EQ(r.max, 5);
    EXPECT_TRUE(r.Contains(2));
    EXPECT_TRUE(r.Contains(5));
    // NaN fails every comparison, so no range contains it.
    EXPECT_FALSE(r.Contains(std::nanf("")));
    EXPECT_EQ(r.Clamp(7), 5);
    EXPECT_EQ(r.Clamp(1), 2);
    EXPECT_EQ(r.Clamp(3), 3);

    std::vector<float> values{3, -1, 8};
    EXPECT_EQ(MinMax(values), MinMax(-1, 8));
    // An empty list leaves the ends at their starting values, the largest float as min and its
    // negative as max, so the range contains nothing.
    MinMax none{std::span<const float>{}};
    EXPECT_EQ(none.min, std::numeric_limits<float>::max());
    EXPECT_EQ(none.max, -std::numeric_limits<float>::max());
    EXPECT_FALSE(none.Contains(0));
}

TEST(MinMaxTest, OffsetAndExpandChangeTheRangeInPlace) {
    MinMax r(2, 5);
    // The amount is the total growth, half at each end: 2 - 1 and 5 + 1. The call returns the
    // range itself, so calls can be chained.
    EXPECT_EQ(&r.Expand(2), &r);
    EXPECT_EQ(r, MinMax(1, 6));
    MinMax s(2, 5);
    s.Offset(-1);
    EXPECT_EQ(s, MinMax(1, 4));
    MinMax t(2, 5);
    // Half of -4 moves each end inwards by 2, so min becomes 4 and max 3.
    t.Expand(-4);  // narrowed past itself: the ends cross and nothing checks it
    EXPECT_EQ(t.min, 4);
    EXPECT_EQ(t.max, 3);
    // The factor isn't limited to 0 to 1: 2 + 1.5 * 3 = 6.5 lies beyond max.
    EXPECT_EQ(MinMax(2, 5).GetScaledValue(1.5f), 6.5f);
    EXPECT_EQ(MinMax(2, 5).GetScaledValue(0), 2);
    EXPECT_EQ(MinMax(2, 5).ToString(), "2 - 5");
    EXPECT_EQ(MinMax(0.5f, 2.25f).ToString(), "0.5 - 2.25");
}

TEST(MinMaxTest, RandomValueIsOneRangeDrawOfTheSharedGenerator) {
    kiln::World world(77);
    // Has the same seed as the world, so it yields the same sequence as the shared generator. A
    // helper that drew twice would break the equality on the next round.
    kiln::Random twin(77);
    MinMax delay(2, 5);
    for (int i = 0; i < 20; ++i) {
        float v = delay.GetRandomValue();
        EXPECT_EQ(v, twin.Range(2.0f, 5.0f));
        EXPECT_TRUE(delay.Contains(v));
    }
}

struct RoundCase {
    float f, step, rounded;
};
class RoundToTest : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RoundToTest, HalvesGoToTheEvenStep) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(MiscMath::RoundTo(c.f, c.step), c.rounded) << c.f << " to " << c.step;
}
// With step 0.5, 0.75 is 1.5 steps and 1.25 is 2.5 steps; both go to 2 steps, which is 1. The
// value 0.49999997 catches rounding by adding 0.5 and flooring, because that float sum rounds up
// to 1.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToTest,
                         ::testing::Values(RoundCase{2.5f, 1, 2}, RoundCase{3.5f, 1, 4},
                                           RoundCase{-2.5f, 1, -2}, RoundCase{-3.5f, 1, -4},
                                           RoundCase{2.6f, 1, 3}, RoundCase{-2.6f, 1, -3},
                                           RoundCase{0.75f, 0.5f, 1}, RoundCase{1.25f, 0.5f, 1},
                                           RoundCase{0.49999997f, 1, 0}, RoundCase{-0.49999997f, 1, 0},
                                           RoundCase{0.5f, 1, 0}, RoundCase{1.5f, 1, 2}, RoundCase{7, 2, 8}));

TEST(MiscMathTest, IntegerStepsAndAngles) {
    EXPECT_EQ(MiscMath::FloorToInt(7.9f, 2), 6);
    EXPECT_EQ(MiscMath::CeilToInt(6.1f, 2), 8);
    // 5 / 2 = 2.5 goes to 2 steps, which is 4, while 7 / 2 = 3.5 goes to 4 steps, which is 8.
    EXPECT_EQ(MiscMath::RoundToInt(5, 2), 4);
    EXPECT_EQ(MiscMath::RoundToInt(7, 2), 8);
    // Floor goes towards negative infinity and not towards zero, so -0.1 drops to -0.5.
    EXPECT_EQ(MiscMath::FloorTo(-0.1f, 0.5f), -0.5f);
    EXPECT_EQ(MiscMath::CeilTo(0.1f, 0.5f), 0.5f);
    EXPECT_EQ(MiscMath::GetShortAngle(180), 180);
    EXPECT_EQ(MiscMath::GetShortAngle(181), -179);
    EXPECT_EQ(MiscMath::GetShortAngle(190), -170);
    EXPECT_EQ(MiscMath::GetShortAngle(540), 180);
    // Angles above 180 are brought down by full turns, but one below -180 comes back unchanged.
    EXPECT_EQ(MiscMath::GetShortAngle(-200), -200);
}

TEST(MiscMathTest, LookRotation2DTurnsUpOntoTheDirection) {
    // The last direction has length 5, so the input needn't be normalised.
    for (kiln::Vec2 d : {kiln::Vec2{1, 0}, kiln::Vec2{0, -1}, kiln::Vec2{-3, 4}}) {
        kiln::Quat q = MiscMath::LookRotation2D(d);
        kiln::Vec3 up = q * kiln::Axis::Up;
        kiln::Vec3 want = glm::normalize(kiln::Vec3(d.x, d.y, 0));
        EXPECT_NEAR(glm::length(up - want), 0, 1e-5f);
        // Forward must stay put, which means that the turn is purely about that axis.
        EXPECT_NEAR(glm::length(q * kiln::Axis::Forward - kiln::Axis::Forward), 0, 1e-5f);
    }
}

TEST(DirectionTest, OnlyUpDownAndLeftRightAreOpposite) {
    const Direction all[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};
    for (Direction a : all)
        for (Direction b : all) {
            bool want = (a == Direction::Up && b == Direction::Down) ||
                        (a == Direction::Down && b == Direction::Up) ||
                        (a == Direction::Left && b == Direction::Right) ||
                        (a == Direction::Right && b == Direction::Left);
            EXPECT_EQ(DirectionHelper::IsOpposite(a, b), want) << int(a) << " " << int(b);
        }
    // Pins the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(Direction::Right), 3);
}

}  // namespace
}  // namespace Kelvo::Base
