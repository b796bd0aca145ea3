#pragma once

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Text.h"

/// `MoveHintOverlay`: the first level's "drag to move" hint. It stays up, its text gently
/// pulsing, until the joystick first moves (`JoystickInputHandler`, wired to a listener of the
/// joystick asset, gets a vector that is not zero); then it hides itself for good.
class MoveHintOverlay : public Kelvo::Base::BasePanel {
    KILN_OBJECT(MoveHintOverlay, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Text> text;  ///< pulses while shown

    void Reflect(kiln::FieldVisitor& v) override;

    void JoystickInputHandler(kiln::Vec3 input);

protected:
    void Update() override;
};
