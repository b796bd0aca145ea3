/*
 * Turns a component's tuned fields into an Impulse stamped with the world clock's current time and
 * hands it to the CameraRig service. The fields are copied when the impulse is generated, so
 * changing them later affects only later impulses. GenerateImpulse fills in the object's own
 * position and the default velocity and goes through GenerateImpulseAt.
 */
#include "kiln/render/ImpulseSource.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/CameraRig.h"

#include <fmt/format.h>

#include <cmath>

namespace kiln {

void ImpulseSource::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequency", frequency);
    v.Field("attackTime", attackTime);
    v.Field("sustainTime", sustainTime);
    v.Field("decayTime", decayTime);
    v.Field("impactRadius", impactRadius);
    v.Field("dissipationDistance", dissipationDistance);
    v.Field("channel", channel);
    v.Field("defaultVelocity", defaultVelocity);
}

// Returns a message for the first field that breaks its range, or an empty string when they all
// hold.
std::string ImpulseSource::FieldProblem() const {
    const std::pair<const char*, float> nonNegative[] = {{"attackTime", attackTime},
                                                         {"sustainTime", sustainTime},
                                                         {"decayTime", decayTime},
                                                         {"impactRadius", impactRadius},
                                                         {"dissipationDistance", dissipationDistance},
                                                         {"frequency", frequency}};
    // Zero is allowed: with attackTime 0, Impulse::DisplacementAt skips the ramp, since t is above
    // 0 there, and so never divides by it.
    for (auto [name, value] : nonNegative)
        if (!(std::isfinite(value) && value >= 0))
            return fmt::format("field '{}' is {}: it must be 0 or more and finite", name, value);
    // A negative gain is fine: it turns the push round.
    if (!std::isfinite(amplitudeGain))
        return fmt::format("field 'amplitudeGain' is {}: it must be finite", amplitudeGain);
    return {};
}

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
    Impulse impulse;
    // DisplacementAt counts from this time and gives zero at t = 0, so the push shows once the
    // clock has moved on.
    impulse.startTime = GetWorld().GetClock().Time();
    impulse.position = position;
    impulse.velocity = velocity;
    impulse.amplitude = amplitudeGain;
    impulse.frequency = frequency;
    impulse.attackTime = attackTime;
    impulse.sustainTime = sustainTime;
    impulse.decayTime = decayTime;
    impulse.impactRadius = impactRadius;
    impulse.dissipationDistance = dissipationDistance;
    impulse.channel = channel;
    GetWorld().Service<CameraRig>().AddImpulse(impulse);
}

void ImpulseSource::GenerateImpulse() {
    GenerateImpulseAt(GetTransform().Position(), defaultVelocity);
}

}  // namespace kiln
