#pragma once

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"
#include "kiln/ui/Disc.h"

/// `JoystickOverlay`: the on-screen joystick. `InputHandler` (wired to a listener of the
/// joystick asset) puts the knob at the joystick vector times the rim's radius in the knob's
/// local space, so full deflection reaches the rim; the overlay's layout turns that space so
/// its x and z show as screen right and up.
///
/// The joystick floats: while a finger (or the mouse) that went down off the buttons is held,
/// the overlay sits where that finger touched down and the rim and knob are drawn; while none
/// is held, neither is drawn, so nothing covers the level. Checked in each frame's update.
class JoystickOverlay : public Kelvo::Base::BasePanel {
    KILN_OBJECT(JoystickOverlay, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Disc> rim;  ///< the outer ring; only its radius is read
    kiln::Ref<kiln::Disc> finger;  ///< the knob; its local position is set

    void Reflect(kiln::FieldVisitor& v) override;

    /// Whether the rim and knob are drawn (a steering finger is down).
    bool Shown() const { return shown; }

    void InputHandler(kiln::Vec3 input) {
        kiln::Disc* knob = finger.Get();
        kiln::Disc* ring = rim.Get();
        if (!knob || !ring) return;
        knob->GetTransform().SetLocalPosition(input * ring->Radius());
    }

protected:
    void Start() override;
    void Update() override;

private:
    void SetShown(bool on);

    bool shown = true;
};
