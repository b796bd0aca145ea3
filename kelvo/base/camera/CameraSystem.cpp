/*
 * Switches virtual cameras by keeping one child object active and leaving the blending to the
 * camera brain. Awake collects the cameras once and cuts to the first. A cut is a BlendTo followed
 * by steps that end the blend at once. Names are resolved through GetCamera, and a name that is
 * not found leaves the current camera as it is.
 */
#include "kelvo/base/camera/CameraSystem.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/CameraBrain.h"

namespace Kelvo::Base {

void CameraSystem::Awake() {
    for (const auto& child : Owner().Children())
        if (auto* camera = child->GetComponent<kiln::VirtualCamera>()) cameras.emplace_back(camera);
    if (cameras.empty()) {
        kiln::Log::Warning("CameraSystem on '{}' has no virtual camera among its children", Name());
        return;
    }
    CutTo(cameras.front().Get());
}

void CameraSystem::BlendTo(kiln::VirtualCamera* camera) {
    if (!camera) return;
    // The camera has to be one of the collected children: with any other, this loop only
    // deactivates the listed ones.
    for (const auto& c : cameras)
        if (kiln::VirtualCamera* each = c.Get()) each->Owner().SetActive(each == camera);
}

void CameraSystem::CutTo(kiln::VirtualCamera* camera) {
    if (!camera) return;
    BlendTo(camera);
    // Switching off and on restarts the camera even if it was already active, a case in which
    // BlendTo changes nothing.
    camera->Owner().SetActive(false);
    camera->Owner().SetActive(true);
    if (kiln::CameraBrain* brain = kiln::CameraBrain::FindBrainFor(*camera)) {
        // The brain must update first to take up the new camera; clearing earlier would leave the
        // blend from this switch running.
        brain->ManualUpdate();
        brain->ClearActiveBlend();
    }
    camera->previousStateIsValid = false;
}

void CameraSystem::CutTo(const std::string& cameraName) {
    if (kiln::VirtualCamera* camera = GetCamera(cameraName)) CutTo(camera);
}

kiln::VirtualCamera* CameraSystem::GetCamera(std::string_view cameraName) const {
    for (const auto& c : cameras)
        if (kiln::VirtualCamera* camera = c.Get(); camera && camera->Name() == cameraName) return camera;
    kiln::Log::Warning("No camera with the name {}", cameraName);
    return nullptr;
}

void CameraSystem::StartTransition(const Kelvo::Events::CameraTransitionEvent& eventData) {
    if (eventData.transition == Kelvo::Events::CameraTransitionEvent::Transition::Cut)
        CutTo(eventData.camera);
    else
        BlendTo(GetCamera(eventData.camera));
}

std::string CameraSystem::GetCurrentCameraName() const {
    kiln::CameraBrain* brain = kiln::CameraBrain::FirstActive(GetWorld());
    kiln::VirtualCamera* current = brain ? brain->ActiveVirtualCamera() : nullptr;
    return current ? current->Name() : std::string();
}

}  // namespace Kelvo::Base
