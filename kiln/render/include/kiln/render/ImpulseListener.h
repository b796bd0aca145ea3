#pragma once
/// `ImpulseListener`: on a virtual camera's object, makes that camera feel the impulses sent on
/// its channels: their pushes are added to the camera's position in the state the brain reads
/// (the camera's object itself stays put, so the shake never feeds back into its damping).

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

#include <cstdint>

namespace kiln {

class ImpulseListener : public Component {
    KILN_OBJECT(ImpulseListener, Component)
public:
    std::int32_t channelMask = -1;  ///< bits of the channels heard
    float gain = 1;  ///< scales what is heard

    void Reflect(FieldVisitor& v) override;

    /// The summed push of every impulse heard at `at` now.
    Vec3 Displacement(Vec3 at) const;
};

}  // namespace kiln
