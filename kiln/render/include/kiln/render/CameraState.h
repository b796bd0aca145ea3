#pragma once

#include "kiln/core/Math.h"

namespace kiln {

/// What a camera shows from: where it is, where it looks and how wide. Virtual cameras
/// produce one each frame; the camera brain blends them and puts the result on the real camera.
struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation = QuatIdentity;
    float fieldOfView = 60;  ///< vertical, degrees

    /// `a` at 0, `b` at 1: positions and fields of view in a straight line, rotations along
    /// the shortest arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
                a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
    }
};

}  // namespace kiln
