#pragma once

#include <span>
#include <string>

namespace kiln {
class FieldVisitor;
}

namespace Kelvo::Base {

/// A closed float range [min, max], edited by authors as a tuning field (a customer spot's
/// pause between customers, in seconds). Constructors order the ends; nothing else checks them.
struct MinMax {
    float min = 0;
    float max = 0;

    MinMax() = default;
    /// The smaller value becomes `min`, so the arguments may come in either order.
    MinMax(float minimum, float maximum);
    /// The smallest and largest of `values`; an empty list leaves the inverted range
    /// (largest float .. lowest float), which contains nothing.
    explicit MinMax(std::span<const float> values);

    /// Moves both ends by `amount`; returns the changed range.
    MinMax& Offset(float amount);
    /// Widens by `amount` in total, half on each side (a negative amount narrows).
    MinMax& Expand(float amount);

    /// Uniform in [min, max], from the shared random generator (one draw).
    float GetRandomValue() const;
    bool Contains(float value) const { return min <= value && value <= max; }
    /// min + (max − min) × part, not clamped.
    float GetScaledValue(float part) const { return min + (max - min) * part; }
    float Clamp(float value) const;
    /// "2 - 5".
    std::string ToString() const;

    void Reflect(kiln::FieldVisitor& v);
    friend bool operator==(const MinMax&, const MinMax&) = default;
};

}  // namespace Kelvo::Base
