#pragma once
/// `CameraBrain`: on the object of a real `Camera`, shows the live virtual camera: each frame,
/// in its late update, it finds the live one (`CameraRig::LiveCandidate`), updates it, and puts
/// its state — position, rotation, field of view — on its own object and camera. When the live
/// camera changes it blends from what it showed last to the new camera over `defaultBlend`
/// (or cuts, for the cut style or a blend time of 0). The first live camera is shown at once.
/// A blend interrupted by another change starts the next blend from the pose of that moment.
///
/// Switching off every virtual camera leaves the camera where it last was.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/CameraState.h"

#include <cstdint>
#include <optional>

namespace kiln {

class Camera;
class VirtualCamera;

/// How the brain goes from one live camera to the next.
enum class CameraBlendStyle {
    Cut,  ///< at once
    EaseInOut,  ///< slow out of the old pose and into the new one (3s² − 2s³)
    Linear  ///< at an even pace
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;  ///< seconds of game time; 0 cuts

    void Reflect(FieldVisitor& v);
};

/// A blend in progress: from a fixed pose to the live camera.
struct CameraBlend {
    CameraState from;
    Ref<VirtualCamera> to;
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 0;  ///< seconds
    float elapsed = 0;  ///< seconds

    /// How far the blend has come, eased: 0 at its start, 1 at its end.
    float Weight() const;
};

class CameraBrain : public Component {
    KILN_OBJECT(CameraBrain, Component)
public:
    CameraBlendDefinition defaultBlend;

    void Reflect(FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// The first active, enabled brain, in creation order; nullptr when none.
    static CameraBrain* FirstActive(const World& world);
    /// The first active brain whose camera draws the layer of `camera`'s object.
    static CameraBrain* FindBrainFor(const VirtualCamera& camera);

    /// The virtual camera shown (or blended to), if any.
    VirtualCamera* ActiveVirtualCamera() const { return live.Get(); }
    /// The blend in progress, or nullptr.
    const CameraBlend* ActiveBlend() const { return blend ? &*blend : nullptr; }
    bool IsBlending() const { return blend.has_value(); }
    /// Drops the blend in progress and shows the live camera's last state at once.
    void ClearActiveBlend();

    /// Runs this frame's update now, with the frame's time step.
    void ManualUpdate();
    /// What was put on the camera by the last update.
    const CameraState& Output() const { return output; }

protected:
    void LateUpdate() override;

private:
    void UpdateBrain(float deltaTime);
    void Apply(const CameraState& state);

    Ref<VirtualCamera> live;
    std::optional<CameraBlend> blend;
    CameraState output;
    bool hasOutput = false;
    std::int64_t updatedFrame = -1;
};

}  // namespace kiln

KILN_ENUM(kiln::CameraBlendStyle, "Cut", "EaseInOut", "Linear")
