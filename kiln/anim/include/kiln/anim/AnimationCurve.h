#pragma once
/// `AnimationCurve`: a value over time given by keys. Between two keys the curve is the cubic
/// Hermite spline of their values and tangents (the left key's out tangent, the right key's
/// in tangent), as the common curve editors draw it; an infinite tangent on either side makes
/// that span a step that holds the left value. Before the first key and after the last one the
/// wrap modes apply: hold the end value, repeat, or run back and forth. A curve without keys
/// is 0 everywhere; one with a single key is that key's value everywhere.
///
/// Keys are kept in time order: the constructor sorts them, `AddKey` inserts in order. Curves
/// read from content are checked with `Problem()` by the component that holds them.

#include "kiln/anim/Keyframe.h"
#include "kiln/content/EnumNames.h"

#include <string>
#include <vector>

namespace kiln {

class FieldVisitor;

/// What a curve does outside its keys.
enum class CurveWrapMode {
    Clamp,  ///< the end key's value
    Loop,  ///< the keyed span repeats
    PingPong  ///< the keyed span runs forwards, then backwards, and so on
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;  ///< before the first key
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;  ///< after the last key

    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), both tangents the line's slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value `v` from `t0` to `t1`, flat tangents.
    static AnimationCurve Constant(float t0, float t1, float v);
    /// From (t0, v0) to (t1, v1) with flat tangents: slow at both ends (smoothstep).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    int Length() const { return static_cast<int>(keys.size()); }
    /// Inserts a key in time order and returns its index; a key already at that exact time
    /// wins and −1 is returned.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

    /// Gives key `index` one tangent on both sides, from the slopes of the spans around it:
    /// weight 0 takes the slope of the chord from the key before to the key after, −1 the
    /// incoming span's slope, 1 the outgoing one's (weights between blend towards them). An
    /// end key takes the slope of its one span; a lone key gets a flat tangent. An index out
    /// of range does nothing.
    void SmoothTangents(int index, float weight);

    /// Keys out of time order or non-finite times or values, as a content error text; empty
    /// when the curve is sound.
    std::string Problem() const;

    void Reflect(FieldVisitor& v);

private:
    /// `time` brought into the keyed span by the wrap mode of the side it lies on.
    float Wrap(float time) const;
};

}  // namespace kiln

KILN_ENUM(kiln::CurveWrapMode, "Clamp", "Loop", "PingPong")
