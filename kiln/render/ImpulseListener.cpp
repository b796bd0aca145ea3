#include "kiln/render/ImpulseListener.h"

#include "kiln/core/World.h"
#include "kiln/render/CameraRig.h"

namespace kiln {

Vec3 ImpulseListener::Displacement(Vec3 at) const {
    return GetWorld().Service<CameraRig>().Displacement(at, channelMask) * gain;
}

}  // namespace kiln
