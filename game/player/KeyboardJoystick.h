#pragma once

#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `KeyboardJoystick`: desktop steering. While W/A/S/D or the arrow keys are held it writes
/// their direction (unit length, also on diagonals; up is +z, right +x) into the same joystick
/// asset the touch joystick writes, every frame; on the frame they are released it writes zero
/// once, and otherwise it leaves the asset to the touch joystick. Runs in the per-frame update.
class KeyboardJoystick : public kiln::Component {
    KILN_OBJECT(KeyboardJoystick, kiln::Component)
public:
    kiln::Ref<Kelvo::Base::Vector3Value> input;  ///< the joystick asset

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool steering = false;
};
