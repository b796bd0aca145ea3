#pragma once
/// `CameraFraming`: an extension of the `VirtualCamera` on the same object. Before the camera
/// damps towards where it wants to be, its framing may move the point it follows, scale its
/// offset from that point and widen its angle of view — to keep a yard in the picture whatever
/// the screen's shape, say. The camera asks an enabled framing once per update; a camera
/// without one (or with a disabled one) keeps its authored shot.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

namespace kiln {

class CameraFraming : public Component {
    KILN_ABSTRACT(CameraFraming, Component)
public:
    /// What a follow camera wants this frame, before damping.
    struct Shot {
        Vec3 target{0, 0, 0};  ///< the point followed (the follow target's position)
        Vec3 offset{0, 0, 0};  ///< from `target` to the camera, world axes
        Quat rotation = QuatIdentity;  ///< the way the camera looks
        float fieldOfView = 60;  ///< vertical, degrees
    };

    /// Changes `shot` in place.
    virtual void Frame(Shot& shot) = 0;
};

}  // namespace kiln
