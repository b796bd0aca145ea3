#pragma once

#include "kiln/content/Fields.h"

#include <limits>

namespace kiln {

/// One key of an `AnimationCurve`: a value at a time, with the slopes (value per unit of time)
/// at which the curve arrives at the key and leaves it.
struct Keyframe {
    /// A tangent of this value makes the curve hold the left key's value until the next key
    /// (a step). Content files can't hold it (JSON has no infinity): it is made in code.
    static constexpr float Constant = std::numeric_limits<float>::infinity();

    float time = 0;
    float value = 0;
    float inTangent = 0;  ///< slope arriving from the key before
    float outTangent = 0;  ///< slope leaving towards the key after

    Keyframe() = default;
    Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    void Reflect(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace kiln
