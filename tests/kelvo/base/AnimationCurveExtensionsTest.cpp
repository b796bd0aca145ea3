// Curve tools: spans, central differences (one-sided at the ends), lazily sampled slopes, the
// derivative curve and the trapezoidal integral.

#include <gtest/gtest.h>

#include <vector>

#include "kelvo/base/extensions/AnimationCurveExtensions.h"

namespace Kelvo::Base {
namespace {

using kiln::AnimationCurve;

TEST(AnimationCurveExtensions, TimeSpan) {
    AnimationCurve curve({{5, 1}, {2, 0}, {3, 4}});
    EXPECT_EQ(AnimationCurveExtensions::GetMinTime(curve), 2);
    EXPECT_EQ(AnimationCurveExtensions::GetMaxTime(curve), 5);
    EXPECT_EQ(AnimationCurveExtensions::GetDuration(curve), 3);
}

TEST(AnimationCurveExtensions, SlopesByCentralDifferenceAreOneSidedAtTheEnds) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    // A step of a millionth is a few float steps of the values: up to some 15 % of noise.
    constexpr float Noise = 0.3f;
    for (float x : {0.0f, 0.5f, 1.0f})
        EXPECT_NEAR(AnimationCurveExtensions::Differentiate(line, x), 2, Noise) << x;
    // Bounds narrower than the curve clip the difference: [0.5, 0.5 + 1e-6] is still slope 2.
    EXPECT_NEAR(AnimationCurveExtensions::Differentiate(line, 0.5f, 0.5f, 1), 2, Noise);
    // Past the end the clamped curve is flat, so a difference reaching outside the span halves.
    EXPECT_NEAR(AnimationCurveExtensions::Differentiate(line, 1, 0, 2), 1, Noise);
}

TEST(AnimationCurveExtensions, PointSlopesSampleZeroToOneAfreshOnEveryWalk) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);  // slope 6t − 6t²
    auto slopes = AnimationCurveExtensions::GetPointSlopes(ease, 4);
    std::vector<float> first(slopes.begin(), slopes.end());
    ASSERT_EQ(first.size(), 4u);
    const float expected[] = {0, 1.125f, 1.5f, 1.125f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(first[i], expected[i], 0.2f) << i;

    ease.keys[1].value = 2;  // the sequence reads the curve as it is when walked
    std::vector<float> second(slopes.begin(), slopes.end());
    EXPECT_NEAR(second[2], 3, 0.3f);
}

TEST(AnimationCurveExtensions, DerivativeCurveKeysTheSampledSlopes) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve d = AnimationCurveExtensions::Derivative(ease, 10, 0);
    ASSERT_EQ(d.Length(), 10);
    for (int i = 0; i < 10; ++i) {
        float t = static_cast<float>(i) / 10;
        EXPECT_NEAR(d.keys[i].time, t, 1e-6f);
        EXPECT_NEAR(d.keys[i].value, i == 0 ? 0 : 6 * t - 6 * t * t, 0.2f) << i;
        EXPECT_EQ(d.keys[i].inTangent, d.keys[i].outTangent);
    }
    // Evened out with weight 0: the slope of the chord from the key before to the key after.
    EXPECT_NEAR(d.keys[1].outTangent, (d.keys[2].value - d.keys[0].value) / 0.2f, 1e-4f);
    EXPECT_EQ(ease.Length(), 2) << "the source is unchanged";

    // A straight line's slopes are all 2 (give or take the noise): simplifying keeps only the
    // first and the last point.
    AnimationCurve flat = AnimationCurveExtensions::Derivative(AnimationCurve::Linear(0, 0, 1, 2), 10, 0.5f);
    ASSERT_EQ(flat.Length(), 2);
    EXPECT_NEAR(flat.keys[0].time, 0, 1e-6f);
    EXPECT_NEAR(flat.keys[1].time, 0.9f, 1e-6f);
}

TEST(AnimationCurveExtensions, TrapezoidalIntegral) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(AnimationCurveExtensions::Integrate(line, 0, 1, 4), 1, 1e-6f);
    EXPECT_NEAR(AnimationCurveExtensions::Integrate(line, 0, 1, 1), 1, 1e-6f);
    // One trapezoid over half an ease: 0.5 · (0 + 0.5) / 2 = 0.125, though the true area is 0.09375.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(AnimationCurveExtensions::Integrate(ease, 0, 0.5f, 1), 0.125f, 1e-6f);
    EXPECT_NEAR(AnimationCurveExtensions::Integrate(ease, 0, 0.5f, 100), 0.09375f, 1e-4f);
    EXPECT_NEAR(AnimationCurveExtensions::Integrate(ease, 1, 0, 8), -0.5f, 1e-5f) << "backwards is negative";
}

}  // namespace
}  // namespace Kelvo::Base
