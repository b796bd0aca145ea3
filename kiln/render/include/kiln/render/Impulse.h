#pragma once

#include "kiln/core/Math.h"

#include <cstdint>

namespace kiln {

/// One shake sent out by an `ImpulseSource`: from `startTime` (seconds of game time) a listener
/// near `position` is pushed along `velocity`, back and forth at `frequency`, swelling over
/// `attackTime`, holding over `sustainTime` and dying away over `decayTime`. Listeners within
/// `impactRadius` feel all of it; beyond that it fades to nothing over `dissipationDistance`.
struct Impulse {
    double startTime = 0;
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, -1, 0};
    float amplitude = 1;
    float frequency = 8;  ///< oscillations per second
    float attackTime = 0.05f;
    float sustainTime = 0.1f;
    float decayTime = 0.6f;
    float impactRadius = 100;
    float dissipationDistance = 1000;
    std::int32_t channel = 1;  ///< bits of the channels it is sent on

    float Duration() const { return attackTime + sustainTime + decayTime; }
    /// The push felt at `at`, `time` seconds of game time: exactly zero before the start and
    /// from the end of the decay on.
    Vec3 DisplacementAt(Vec3 at, double time) const;
};

}  // namespace kiln
