#pragma once
/// Numeric tools over keyed curves: time span, slopes by central difference, a sampled
/// derivative curve and the trapezoidal integral. They hold no state. Callers pass curves with
/// keys and positive counts; without them the answers mean nothing.

#include <cstddef>
#include <iterator>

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
    class PointSlopes;
    static PointSlopes GetPointSlopes(const kiln::AnimationCurve& curve, int resolution);

    /// A new curve through the points (i / resolution, slope i), simplified by
    /// Ramer–Douglas–Peucker with tolerance `smoothing` when it is positive, every key's two
    /// tangents evened out. `curve` is unchanged.
    static kiln::AnimationCurve Derivative(const kiln::AnimationCurve& curve, int resolution,
                                           float smoothing);

    /// The area under the curve from `xStart` to `xEnd` by the trapezoidal rule in
    /// `sliceCount` slices.
    static float Integrate(const kiln::AnimationCurve& curve, float xStart, float xEnd, int sliceCount);
};

/// The lazy sequence of `GetPointSlopes`: each step asks the curve as it is then. (Written out
/// rather than as a ranges view, which clang cannot build against g++ 12's library.)
class AnimationCurveExtensions::PointSlopes {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = float;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = float;

        iterator() = default;
        iterator(const kiln::AnimationCurve* c, int r, int i) : curve(c), resolution(r), index(i) {}
        float operator*() const {
            return Differentiate(*curve, static_cast<float>(index) / static_cast<float>(resolution));
        }
        iterator& operator++() {
            ++index;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++index;
            return was;
        }
        bool operator==(const iterator& o) const { return index == o.index; }

    private:
        const kiln::AnimationCurve* curve = nullptr;
        int resolution = 1;
        int index = 0;
    };

    PointSlopes(const kiln::AnimationCurve& c, int r) : curve(&c), resolution(r) {}
    iterator begin() const { return {curve, resolution, 0}; }
    iterator end() const { return {curve, resolution, resolution > 0 ? resolution : 0}; }

private:
    const kiln::AnimationCurve* curve;
    int resolution;
};

inline AnimationCurveExtensions::PointSlopes AnimationCurveExtensions::GetPointSlopes(
    const kiln::AnimationCurve& curve, int resolution) {
    return {curve, resolution};
}

}  // namespace Kelvo::Base
