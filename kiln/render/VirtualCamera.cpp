/*
 * Works out where a virtual camera stands, where it looks and its field of view, following and
 * facing targets with damping. UpdateCameraState moves from the stored state towards the wanted
 * one, writes the result to the Transform and stores it for the next step. OnEnable marks the
 * stored state invalid, so the next update jumps straight to its goal. State adds any impulse
 * shake on top.
 */
#include "kiln/render/VirtualCamera.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/CameraFraming.h"
#include "kiln/render/CameraRig.h"
#include "kiln/render/ImpulseListener.h"

#include <fmt/format.h>

#include <cmath>

namespace kiln {

namespace {

/// How much of the remaining way a damped follower closes in `deltaTime`.
float DampedFraction(float damping, float deltaTime) {
    // Tested before the time, so an undamped camera arrives even when no time has passed.
    if (damping <= 0) return 1;
    if (deltaTime <= 0) return 0;
    // The exponential makes the result independent of step length for a target at rest: with
    // damping 0.5, one step of 0.5 s leaves e^-1, about 0.37 of the way, and two of 0.25 s leave
    // 0.61 × 0.61, the same.
    return 1 - std::exp(-deltaTime / damping);
}

}  // namespace

void VirtualCamera::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("priority", priority);
    v.Field("follow", follow);
    v.Field("lookAt", lookAt);
    v.Field("followOffset", followOffset);
    v.Field("bindingMode", bindingMode);
    v.Field("lookAtOffset", lookAtOffset);
    v.Field("positionDamping", positionDamping);
    v.Field("rotationDamping", rotationDamping);
    v.Field("fieldOfView", fieldOfView);
}

std::string VirtualCamera::FieldProblem() const {
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(fieldOfView > 0 && fieldOfView < 180))
        return fmt::format("field 'fieldOfView' is {}: it must lie between 0 and 180 degrees", fieldOfView);
    if (!(positionDamping >= 0))
        return fmt::format("field 'positionDamping' is {}: it must be 0 or more", positionDamping);
    if (!(rotationDamping >= 0))
        return fmt::format("field 'rotationDamping' is {}: it must be 0 or more", rotationDamping);
    return {};
}

void VirtualCamera::OnEnable() {
    previousStateIsValid = false;
    activationStamp = GetWorld().Service<CameraRig>().NextActivationStamp();
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    const std::int64_t frame = GetWorld().GetClock().FrameCount();
    // A second call in the same frame would damp twice; an invalid state still gets through, so a
    // camera enabled again within the frame is updated.
    if (frame == updatedFrame && previousStateIsValid) return;
    updatedFrame = frame;

    Transform& self = GetTransform();
    Vec3 position = self.Position();
    Quat rotation = self.Rotation();

    float shownFieldOfView = fieldOfView;
    if (Transform* target = follow.Get()) {
        CameraFraming::Shot shot;
        shot.target = target->Position();
        shot.offset = bindingMode == FollowBinding::Target ? target->Rotation() * followOffset : followOffset;
        shot.rotation = rotation;
        shot.fieldOfView = fieldOfView;
        if (CameraFraming* framing = GetComponent<CameraFraming>(); framing && framing->IsActiveAndEnabled())
            framing->Frame(shot);
        shownFieldOfView = shot.fieldOfView;
        Vec3 wanted = shot.target + shot.offset;
        float f = previousStateIsValid ? DampedFraction(positionDamping, deltaTime) : 1.0f;
        // Starts from the stored state, not the Transform, so a position set from outside is
        // overwritten while following.
        position = state.position + (wanted - state.position) * f;
    }
    if (Transform* target = lookAt.Get()) {
        // Uses the position just found, so following has to come before aiming.
        Vec3 towards = target->Position() + lookAtOffset - position;
        // A target within about a millionth of a unit gives no usable direction; the Transform's
        // rotation is kept.
        if (glm::dot(towards, towards) > 1e-12f) {
            Quat wanted = LookRotation(towards);
            float f = previousStateIsValid ? DampedFraction(rotationDamping, deltaTime) : 1.0f;
            rotation = glm::slerp(state.rotation, wanted, f);
        }
    }
    if (follow || lookAt) self.SetPositionAndRotation(position, rotation);

    state = {position, rotation, shownFieldOfView};
    previousStateIsValid = true;
}

CameraState VirtualCamera::State() const {
    CameraState shown = state;
    // The shake goes on the copy only. In `state` it would feed into the next damping step.
    if (const ImpulseListener* listener = GetComponent<ImpulseListener>())
        if (listener->IsActiveAndEnabled()) shown.position += listener->Displacement(state.position);
    return shown;
}

}  // namespace kiln
