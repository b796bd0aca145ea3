#pragma once
/// `VirtualCamera`: a place the real camera can show the scene from. It does not draw; the
/// `CameraBrain` on the real camera shows the live virtual camera — the active one of highest
/// `priority`, the one activated last among equals — and blends when the live one changes.
///
/// With a `follow` target the camera keeps `followOffset` from it (in world axes, or turned
/// with the target); with a `lookAt` target it turns to face it; without either it stays where
/// its object is placed and looks the way its object looks. The computed pose is written to
/// the camera's own object, so the scene shows where each camera stands. Damping lags the
/// camera behind its target; a camera whose previous state is not valid (just activated, or
/// cut to) takes its target pose at once. An `ImpulseListener` on the same object adds the
/// shakes it hears to the state the brain reads.
///
/// The brain updates the cameras it shows, once a frame in its late update (after the
/// targets moved), so the cameras' poses never trail their targets by a frame.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/CameraState.h"

#include <cstdint>

namespace kiln {

class Transform;

/// In which axes a follow camera's offset is kept.
enum class FollowBinding {
    World,  ///< world axes: the camera does not swing round when the target turns
    Target  ///< the target's own axes: the camera stays behind the target as it turns
};

class VirtualCamera : public Component {
    KILN_OBJECT(VirtualCamera, Component)
public:
    std::int32_t priority = 10;  ///< the active camera of highest priority is live
    Ref<Transform> follow;  ///< none: the camera stays where its object is
    Ref<Transform> lookAt;  ///< none: the camera keeps its object's rotation
    Vec3 followOffset{0, 0, -10};
    FollowBinding bindingMode = FollowBinding::World;
    Vec3 lookAtOffset{0, 0, 0};  ///< added to the look-at target's position, world axes
    /// Seconds of lag behind the follow target: in t seconds the camera closes 1 − e^(−t/damping)
    /// of the way to its wanted position. 0 keeps it rigidly on the target.
    float positionDamping = 0;
    /// The same for turning towards the look-at target.
    float rotationDamping = 0;
    float fieldOfView = 60;  ///< vertical, degrees

    /// False makes the next update take the target pose at once, without damping. Cleared on
    /// activation; set by every update.
    bool previousStateIsValid = false;

    void Reflect(FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// Moves the camera towards its targets by `deltaTime` seconds of damping. Called by the
    /// brain; a second call in the same frame does nothing unless the previous state was made
    /// invalid in between.
    void UpdateCameraState(float deltaTime);
    /// The state of the last update, with the shake its listener hears now.
    CameraState State() const;

    /// When this camera was last activated, among all virtual cameras of the World (higher is
    /// later); ties of priority go to the later one.
    std::uint64_t ActivationStamp() const { return activationStamp; }

protected:
    void OnEnable() override;

private:
    CameraState state;
    std::int64_t updatedFrame = -1;
    std::uint64_t activationStamp = 0;
};

}  // namespace kiln

KILN_ENUM(kiln::FollowBinding, "World", "Target")
