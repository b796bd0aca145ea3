/*
 * Exposes the events and switches of a finger listener to content files by name, and decides for
 * each finger report whether the listener gets it.
 */
#include "kiln/input/InputClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/input/FingerEvents.h"

namespace kiln {

void FingerEvents::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("onFingerDown", onFingerDown);
    v.Field("onFingerUpdate", onFingerUpdate);
    v.Field("onFingerUp", onFingerUp);
    v.Field("ignoreStartedOverGui", ignoreStartedOverGui);
    v.Field("ignoreMouse", ignoreMouse);
    v.Field("oneFinger", oneFinger);
}

bool FingerEvents::Wants(const Finger& finger) {
    if ((ignoreStartedOverGui && finger.startedOverGui) || (ignoreMouse && finger.IsMouse())) return false;
    if (!oneFinger) return true;
    // A freed index goes to the next touch, so the device's touch id is compared along with it.
    const std::pair<int, std::int64_t> id{finger.index, finger.touchId};
    if (!following) {
        if (!finger.down) return false;  // it went down while another was taken
        following = id;
    }
    if (*following != id) return false;
    // Let go only after the match, so the lift itself is still reported.
    if (finger.up) following.reset();
    return true;
}

void RegisterInputClasses(ClassRegistry& registry) {
    registry.Register<FingerEvents>();
}

}  // namespace kiln
