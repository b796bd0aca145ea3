#pragma once
/// `ImpulseSource`: sends shakes to the listening cameras (`ImpulseListener`). Each call sends
/// one impulse of this source's signal from a position with a velocity; the signal's shape is
/// authored here, where it is felt is the listeners' business.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/render/Impulse.h"

namespace kiln {

class ImpulseSource : public Component {
    KILN_OBJECT(ImpulseSource, Component)
public:
    float amplitudeGain = 1;  ///< world units of push per unit of velocity
    float frequency = 8;  ///< oscillations per second
    float attackTime = 0.05f;  ///< seconds to swell to full strength
    float sustainTime = 0.1f;  ///< seconds at full strength
    float decayTime = 0.6f;  ///< seconds to die away
    float impactRadius = 100;  ///< listeners this close feel all of it (world units)
    float dissipationDistance = 1000;  ///< beyond the radius it fades out over this distance
    std::int32_t channel = 1;  ///< bits of the channels it is sent on
    Vec3 defaultVelocity{0, -1, 0};  ///< for `GenerateImpulse` without arguments

    void Reflect(FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// Sends one impulse from `position` along `velocity`, starting now.
    void GenerateImpulseAt(Vec3 position, Vec3 velocity);
    /// Sends one from this object's position with `defaultVelocity` (for author wiring).
    void GenerateImpulse();
};

}  // namespace kiln
