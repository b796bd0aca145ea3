/*
 * Drives a real Camera from the virtual camera that CameraRig picks. An update asks for the
 * candidate, starts or drops a blend when it has changed, refreshes the candidate's state and
 * passes the result to `Apply`, which writes the transform and field of view. `Apply` also keeps
 * that result in `output`, so a new blend starts from the last picture, even halfway through
 * another blend.
 */
#include "kiln/render/CameraBrain.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraRig.h"
#include "kiln/render/VirtualCamera.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiln {

float CameraBlend::Weight() const {
    // A quarter of the way through, EaseInOut gives 0.0625 * 2.5 = 0.156, a linear style 0.25. A
    // duration of 0 counts as finished.
    float s = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    return style == CameraBlendStyle::EaseInOut ? s * s * (3 - 2 * s) : s;
}

void CameraBrain::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("defaultBlend", defaultBlend);
}

std::string CameraBrain::FieldProblem() const {
    // Written as a negation so that NaN is refused too.
    if (!(defaultBlend.time >= 0))
        return fmt::format("field 'defaultBlend.time' is {}: it must be 0 or more seconds",
                           defaultBlend.time);
    return {};
}

CameraBrain* CameraBrain::FirstActive(const World& world) {
    return world.FindFirst<CameraBrain>();
}

CameraBrain* CameraBrain::FindBrainFor(const VirtualCamera& camera) {
    for (CameraBrain* brain : camera.GetWorld().FindAll<CameraBrain>())
        if (const Camera* c = brain->GetComponent<Camera>(); c && c->SeesLayer(camera.Owner().Layer()))
            return brain;
    return nullptr;
}

void CameraBrain::ClearActiveBlend() {
    if (!blend) return;
    blend.reset();
    // Snaps to the live camera's last computed state, without updating it.
    if (VirtualCamera* shown = live.Get()) Apply(shown->State());
}

void CameraBrain::ManualUpdate() {
    UpdateBrain(GetWorld().GetClock().DeltaTime());
}

void CameraBrain::LateUpdate() {
    UpdateBrain(GetWorld().GetClock().DeltaTime());
}

void CameraBrain::UpdateBrain(float deltaTime) {
    // A manual update and the late update in one frame advance the blend once.
    const std::int64_t frame = GetWorld().GetClock().FrameCount();
    if (frame == updatedFrame) deltaTime = 0;
    updatedFrame = frame;

    const Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    VirtualCamera* candidate = GetWorld().Service<CameraRig>().LiveCandidate(*camera);
    bool blendStarted = false;
    if (candidate != live.Get()) {
        // The first picture is a cut, as there is no output yet to blend from.
        const bool blends =
            hasOutput && candidate && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0;
        if (blends) {
            blend =
                CameraBlend{output, Ref<VirtualCamera>(candidate), defaultBlend.style, defaultBlend.time, 0};
            blendStarted = true;
        } else {
            blend.reset();
        }
        live = Ref<VirtualCamera>(candidate);
    }
    // With no candidate the camera holds its last pose; `output` stays, so the next candidate can
    // blend from there.
    if (!candidate) return;

    candidate->UpdateCameraState(deltaTime);
    // A blend started in this update stays at weight 0, so the picture doesn't jump; its time runs
    // from the next frame on.
    if (blend && !blendStarted) {
        blend->elapsed += deltaTime;
        if (blend->elapsed >= blend->duration) blend.reset();
    }
    Apply(blend ? CameraState::Lerp(blend->from, candidate->State(), blend->Weight()) : candidate->State());
}

void CameraBrain::Apply(const CameraState& state) {
    output = state;
    hasOutput = true;
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

}  // namespace kiln
