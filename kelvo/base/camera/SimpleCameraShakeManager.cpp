/*
 * Collects impulse sources by object name when created and fires one on request. Shake looks up
 * the name, then resolves the source and the camera, and quietly gives up if either is gone.
 */
#include "kelvo/base/camera/SimpleCameraShakeManager.h"

#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace Kelvo::Base {

void SimpleCameraShakeManager::OnAwake() {
    // Taken once, so a later change of main camera is not followed.
    camera = kiln::Ref<kiln::Camera>(kiln::Camera::Main(GetWorld()));
    for (kiln::ImpulseSource* source : Owner().GetComponentsInChildren<kiln::ImpulseSource>(true)) {
        // Names must be unique below the manager; a repeated one keeps the first source.
        if (!shakes.emplace(source->Name(), kiln::Ref<kiln::ImpulseSource>(source)).second)
            kiln::Log::Warning(
                "SimpleCameraShakeManager on '{}': a second impulse source is named '{}'; the first is used",
                Name(), source->Name());
    }
}

void SimpleCameraShakeManager::Shake(const std::string& key) {
    auto it = shakes.find(key);
    if (it == shakes.end()) return;
    kiln::ImpulseSource* source = it->second.Get();
    kiln::Camera* cam = camera.Get();
    if (!source || !cam) return;
    // The pose is read for each shake, so the impulse starts where the camera is now.
    const kiln::Transform& t = cam->GetTransform();
    source->GenerateImpulseAt(t.Position(), -t.Up());
}

}  // namespace Kelvo::Base
