#pragma once
/// Numeric tools over keyed curves: time span, slopes by central difference, a sampled
/// derivative curve and the trapezoidal integral. They hold no state. Callers pass curves with
/// keys and positive counts; without them the answers mean nothing.

#include <ranges>

#include "kiln/anim/AnimationCurve.h"

namespace Kelvo::Base {

struct AnimationCurveExtensions {
    /// Time of the first key.
    static float GetMinTime(const kiln::AnimationCurve& ac) { return ac.keys.front().time; }
    /// Time of the last key.
    static float GetMaxTime(const kiln::AnimationCurve& ac) { return ac.keys.back().time; }
    static float GetDuration(const kiln::AnimationCurve& ac) { return GetMaxTime(ac) - GetMinTime(ac); }

    /// The slope at `x`, kept inside the curve's own time span.
    static float Differentiate(const kiln::AnimationCurve& curve, float x);
    /// The slope at `x` by a central difference of ±0.000001, each side kept inside
    /// [`xMin`, `xMax`] (one-sided at the ends).
    static float Differentiate(const kiln::AnimationCurve& curve, float x, float xMin, float xMax);

    /// The slopes at 0, 1/resolution, …, (resolution − 1)/resolution, produced lazily and
    /// afresh on every walk; the curve is expected over 0..1 and must outlive the sequence.
    static auto GetPointSlopes(const kiln::AnimationCurve& curve, int resolution) {
        return std::views::iota(0, resolution) | std::views::transform([&curve, resolution](int i) {
                   return Differentiate(curve, static_cast<float>(i) / static_cast<float>(resolution));
               });
    }

    /// A new curve through the points (i / resolution, slope i), simplified by
    /// Ramer–Douglas–Peucker with tolerance `smoothing` when it is positive, every key's two
    /// tangents evened out. `curve` is unchanged.
    static kiln::AnimationCurve Derivative(const kiln::AnimationCurve& curve, int resolution,
                                           float smoothing);

    /// The area under the curve from `xStart` to `xEnd` by the trapezoidal rule in
    /// `sliceCount` slices.
    static float Integrate(const kiln::AnimationCurve& curve, float xStart, float xEnd, int sliceCount);
};

}  // namespace Kelvo::Base
