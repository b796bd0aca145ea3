#pragma once

#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/input/Finger.h"

/// `PlayerInputHandler`: the floating joystick. A drag anywhere on the screen, measured from
/// where the finger touched down in scaled touch units, becomes a vector on the ground plane
/// (screen right +x, screen up +z, length at most `max` / 100) written into `input`. Nothing is
/// written until the drag first leaves the dead zone; from then on until the finger lifts the
/// vector follows the finger every frame, also back inside the dead zone. Lifting writes zero.
/// The three handlers are wired by the author to a `FingerEvents` component and run in the
/// frame's input step.
class PlayerInputHandler : public kiln::Component {
    KILN_OBJECT(PlayerInputHandler, kiln::Component)
public:
    float deadzone = 20;  ///< scaled touch units a drag must exceed before the joystick engages
    float max = 100;  ///< scaled touch units; longer drags count as this long
    kiln::Ref<Kelvo::Base::Vector3Value> input;  ///< receives the joystick vector

    void Reflect(kiln::FieldVisitor& v) override;

    void OnFingerDown(const kiln::Finger& finger);
    /// Each frame while the finger is down.
    void OnFingerUpdate(const kiln::Finger& finger);
    void OnFingerUp(const kiln::Finger& finger);

    bool CurrentTouchOutOfDeadzone() const { return currentTouchOutOfDeadzone; }

private:
    void Write(kiln::Vec3 value);

    bool currentTouchOutOfDeadzone = false;
    bool missingLogged = false;
};
