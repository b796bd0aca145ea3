/*
 * Reads a curve through Evaluate to get slopes, a new curve of slopes or an area. Derivative takes
 * its slopes from GetPointSlopes, where each step calls Differentiate, limited to the curve's
 * first and last key times. Integrate works apart from them.
 */
#include "kelvo/base/extensions/AnimationCurveExtensions.h"

#include <algorithm>
#include <vector>

#include "kiln/core/LineSimplify.h"

namespace Kelvo::Base {

namespace {
constexpr float DifferenceStep = 0.000001f;
}

float AnimationCurveExtensions::Differentiate(const kiln::AnimationCurve& curve, float x) {
    return Differentiate(curve, x, GetMinTime(curve), GetMaxTime(curve));
}

float AnimationCurveExtensions::Differentiate(const kiln::AnimationCurve& curve, float x, float xMin,
                                              float xMax) {
    float lo = std::max(x - DifferenceStep, xMin);
    float hi = std::min(x + DifferenceStep, xMax);
    // Divides by the width really sampled: at x = xMin that is one step, not two.
    return (curve.Evaluate(hi) - curve.Evaluate(lo)) / (hi - lo);
}

kiln::AnimationCurve AnimationCurveExtensions::Derivative(const kiln::AnimationCurve& curve, int resolution,
                                                          float smoothing) {
    std::vector<kiln::Vec2> points;
    int i = 0;
    // With resolution 4 the points lie at 0, 0.25, 0.5 and 0.75, so none is made at 1.
    for (float slope : GetPointSlopes(curve, resolution))
        points.push_back({static_cast<float>(i++) / static_cast<float>(resolution), slope});
    if (smoothing > 0) points = kiln::SimplifyLine(points, smoothing);

    std::vector<kiln::Keyframe> keys;
    keys.reserve(points.size());
    for (kiln::Vec2 p : points) keys.emplace_back(p.x, p.y);
    kiln::AnimationCurve derivative(std::move(keys));
    for (int k = 0; k < derivative.Length(); ++k) derivative.SmoothTangents(k, 0);
    return derivative;
}

float AnimationCurveExtensions::Integrate(const kiln::AnimationCurve& curve, float xStart, float xEnd,
                                          int sliceCount) {
    float h = (xEnd - xStart) / static_cast<float>(sliceCount);
    float sum = (curve.Evaluate(xStart) + curve.Evaluate(xEnd)) * 0.5f;
    // Inner samples count in full because two slices share each; from 0 to 1 in 4 slices, h is
    // 0.25 and they lie at 0.25, 0.5 and 0.75.
    for (int i = 1; i < sliceCount; ++i) sum += curve.Evaluate(xStart + h * static_cast<float>(i));
    return h * sum;
}

}  // namespace Kelvo::Base
