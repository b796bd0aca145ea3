/*
 * Asks the world's CameraRig for the impulse displacement at a point, limited to this listener's
 * channels, and scales the answer by its gain.
 */
#include "kiln/render/ImpulseListener.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"
#include "kiln/render/CameraRig.h"

namespace kiln {

void ImpulseListener::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("channelMask", channelMask);
    v.Field("gain", gain);
}

Vec3 ImpulseListener::Displacement(Vec3 at) const {
    return GetWorld().Service<CameraRig>().Displacement(at, channelMask) * gain;
}

}  // namespace kiln
