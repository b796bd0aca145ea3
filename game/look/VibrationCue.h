#pragma once

#include "kiln/core/Component.h"

/// `VibrationCue`: a short buzz of the phone when told to (`Pulse`, for authored wiring) or, with
/// `pulseOnEnable`, whenever its object is shown (the level-done panel). Nothing on a desktop.
class VibrationCue : public kiln::Component {
    KILN_OBJECT(VibrationCue, kiln::Component)
public:
    float seconds = 0.08f;  ///< length of the buzz
    bool pulseOnEnable = false;

    void Reflect(kiln::FieldVisitor& v) override;

    void Pulse();

protected:
    void OnEnable() override;
};
