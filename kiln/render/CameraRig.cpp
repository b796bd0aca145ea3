/*
 * Chooses the virtual camera a real camera should show, and sums the impulses that shake a given
 * point.
 */
#include "kiln/render/CameraRig.h"

#include "kiln/render/Camera.h"
#include "kiln/render/VirtualCamera.h"

#include <algorithm>

namespace kiln {

VirtualCamera* CameraRig::LiveCandidate(const Camera& camera) const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world.FindAll<VirtualCamera>()) {
        if (!camera.SeesLayer(v->Owner().Layer())) continue;
        // Equal priorities go to the higher activation stamp: with priorities 10, 10, 5 and stamps
        // 3, 7, 9 the second camera wins.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

void CameraRig::AddImpulse(const Impulse& impulse) {
    impulses.push_back(impulse);
}

Vec3 CameraRig::Displacement(Vec3 at, std::int32_t channelMask) {
    const double now = world.GetClock().Time();
    // Spent impulses go whatever their channel; the mask only limits the sum.
    std::erase_if(impulses, [now](const Impulse& i) { return now >= i.startTime + i.Duration(); });
    Vec3 sum{0, 0, 0};
    for (const Impulse& i : impulses)
        if (i.channel & channelMask) sum += i.DisplacementAt(at, now);
    return sum;
}

}  // namespace kiln
