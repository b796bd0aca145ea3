#pragma once

#include <string>

#include "kiln/core/Component.h"
#include "kiln/core/Routine.h"

/// `CameraIntro`: level glue for the camera at the start of a level. On its first frame it cuts
/// the scene's `CameraSystem` to `startCamera` (the overview), holds it for `holdSeconds`, then
/// blends to `playCamera` (the one that follows the player). A restart copies the level anew,
/// so every start shows the overview again. Without a camera system it warns and does nothing.
class CameraIntro : public kiln::Component {
    KILN_OBJECT(CameraIntro, kiln::Component)
public:
    std::string startCamera = "Overview";
    std::string playCamera = "Follow";
    float holdSeconds = 1;  ///< seconds of game time on the start camera before the blend

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    kiln::Routine Intro();
};
