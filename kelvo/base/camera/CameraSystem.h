#pragma once
/// `CameraSystem`: switches between the virtual cameras on its direct children, by blend or
/// by hard cut, by object or by name. Only the camera switched to stays active; the camera
/// brain does the blending with its own settings. When created it takes the cameras and cuts to
/// the first, so the game starts on it without a blend.

#include <string>
#include <string_view>
#include <vector>

#include "kelvo/base/events/CameraTransitionEvent.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/VirtualCamera.h"

namespace Kelvo::Base {

class CameraSystem : public kiln::Component {
    KILN_OBJECT(CameraSystem, kiln::Component)
public:
    /// The virtual cameras of the direct children, in child order, taken when created.
    const std::vector<kiln::Ref<kiln::VirtualCamera>>& Cameras() const { return cameras; }

    /// Activates `camera`'s object and deactivates the other cameras'; the brain then blends
    /// from the live camera to it. None does nothing.
    void BlendTo(kiln::VirtualCamera* camera);
    void BlendTo(const std::string& cameraName) { BlendTo(GetCamera(cameraName)); }
    /// Switches to `camera` without a blend: activates it alone, restarts it, makes the brain
    /// that shows it update at once without a blend, and lets the camera take its target pose
    /// without damping.
    void CutTo(kiln::VirtualCamera* camera);
    /// Cuts to the camera of that name; only warns when there is none.
    void CutTo(const std::string& cameraName);
    /// The first camera whose object is named exactly `cameraName`; none, with the warning
    /// "No camera with the name …", when there is no such camera.
    kiln::VirtualCamera* GetCamera(std::string_view cameraName) const;
    /// Cuts or blends to the named camera, as the event says.
    void StartTransition(const Kelvo::Events::CameraTransitionEvent& eventData);
    /// The name of the virtual camera live on the first active camera brain; empty when none.
    std::string GetCurrentCameraName() const;

protected:
    void Awake() override;

private:
    std::vector<kiln::Ref<kiln::VirtualCamera>> cameras;
};

}  // namespace Kelvo::Base
