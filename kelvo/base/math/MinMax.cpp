/*
 * Implements a float range whose editing methods change it in place and return it, so calls can be
 * chained; sampling, clamping and printing leave it untouched.
 */
#include "kelvo/base/math/MinMax.h"

#include "kiln/core/Format.h"

#include <limits>

#include "kiln/content/Fields.h"
#include "kiln/core/Random.h"

namespace Kelvo::Base {

MinMax::MinMax(float minimum, float maximum) {
    if (minimum < maximum) {
        min = minimum;
        max = maximum;
    } else {
        min = maximum;
        max = minimum;
    }
}

// Starting from inverted extremes lets the first ordinary value replace both ends: {3, 1} gives
// 3..3, then 1..3. A NaN fails both comparisons and is skipped.
MinMax::MinMax(std::span<const float> values)
    : min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max()) {
    for (float v : values) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
}

void MinMax::Reflect(kiln::FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

MinMax& MinMax::Offset(float amount) {
    min += amount;
    max += amount;
    return *this;
}

MinMax& MinMax::Expand(float amount) {
    // Expanding 2..5 by 2 gives 1..6.
    min -= amount / 2;
    max += amount / 2;
    return *this;
}

float MinMax::GetRandomValue() const {
    return kiln::Random::Shared().Range(min, max);
}

float MinMax::Clamp(float value) const {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::string MinMax::ToString() const {
    return fmt::format("{} - {}", min, max);
}

}  // namespace Kelvo::Base
