#pragma once
/// `SimpleCameraShakeManager`: fires named shakes. Every impulse source on its object or below
/// (inactive ones too) is a shake, named after the object that carries it; `Shake(key)` sends
/// one impulse from the main camera's position, a unit push straight down in its view.

#include <string>
#include <unordered_map>

#include "kelvo/base/core/Singleton.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"
#include "kiln/render/ImpulseSource.h"

namespace Kelvo::Base {

class SimpleCameraShakeManager : public Singleton<SimpleCameraShakeManager> {
    KILN_OBJECT(SimpleCameraShakeManager, Singleton<SimpleCameraShakeManager>)
public:
    /// Sends the shake named `key`; an unknown key does nothing and reports nothing.
    void Shake(const std::string& key);

    /// The main camera taken when created.
    kiln::Camera* ShakenCamera() const { return camera.Get(); }
    bool HasShake(const std::string& key) const { return shakes.contains(key); }

protected:
    void OnAwake() override;

private:
    kiln::Ref<kiln::Camera> camera;
    std::unordered_map<std::string, kiln::Ref<kiln::ImpulseSource>> shakes;
};

}  // namespace Kelvo::Base
