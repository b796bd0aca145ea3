#pragma once
/// `FingerEvents`: the finger reports of `Input` as events that level authors wire to handlers
/// (the joystick's `OnFingerDown` / `OnFingerUpdate` / `OnFingerUp`). Reports arrive during the
/// frame's input step while the component is active and enabled. With `ignoreStartedOverGui`,
/// fingers that went down on a UI graphic that catches pointers (a button) are not reported.
/// Wired handlers take the finger as `const Finger&`.

#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/input/Finger.h"

namespace kiln {

class FingerEvents : public Component {
    KILN_OBJECT(FingerEvents, Component)
public:
    Event<Finger&> onFingerDown;
    Event<Finger&> onFingerUpdate;  ///< each frame while the finger is down, the down frame too
    Event<Finger&> onFingerUp;
    bool ignoreStartedOverGui = true;
    bool ignoreMouse = false;  ///< report touches only

    void Reflect(FieldVisitor& v) override;

    /// Whether this component reports `finger`.
    bool Wants(const Finger& finger) const {
        return !(ignoreStartedOverGui && finger.startedOverGui) && !(ignoreMouse && finger.IsMouse());
    }
};

}  // namespace kiln
