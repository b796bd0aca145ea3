#include "kiln/render/Impulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kiln {

namespace {

/// 0 → 1 with flat ends (3s² − 2s³).
float SmoothRamp(float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return s * s * (3 - 2 * s);
}

}  // namespace

Vec3 Impulse::DisplacementAt(Vec3 at, double time) const {
    const float t = static_cast<float>(time - startTime);
    if (t <= 0 || t >= Duration()) return {0, 0, 0};

    float envelope = 1;
    if (t < attackTime)
        envelope = SmoothRamp(t / attackTime);
    else if (t > attackTime + sustainTime)
        envelope = 1 - SmoothRamp((t - attackTime - sustainTime) / decayTime);

    const float distance = glm::length(at - position);
    float reach = 1;
    if (distance > impactRadius)
        reach =
            dissipationDistance > 0 ? std::max(0.0f, 1 - (distance - impactRadius) / dissipationDistance) : 0;

    // A cosine starts at the full push, so the camera moves on the impulse's first frame.
    const float wave = std::cos(2 * std::numbers::pi_v<float> * frequency * t);
    return velocity * (amplitude * envelope * reach * wave);
}

}  // namespace kiln
