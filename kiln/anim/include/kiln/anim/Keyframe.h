#pragma once

#include <limits>

namespace kiln {

class FieldVisitor;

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
    Keyframe(float at, float to, float slopeIn = 0, float slopeOut = 0)
        : time(at), value(to), inTangent(slopeIn), outTangent(slopeOut) {}

    void Reflect(FieldVisitor& v);

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace kiln
