#pragma once
/// `FingerEvents`: the finger reports of `Input` as events that level authors wire to handlers
/// (the joystick's `OnFingerDown` / `OnFingerUpdate` / `OnFingerUp`). Reports arrive during the
/// frame's input step while the component is active and enabled. With `ignoreStartedOverGui`,
/// fingers that went down on a UI graphic that catches pointers (a button) are not reported.
/// With `oneFinger`, it reports one finger at a time: the first it takes from its touch-down to
/// its lift; fingers that go down meanwhile are never reported, also after the first lifts (a
/// second finger does not take over a joystick). Wired handlers take the finger as
/// `const Finger&`.

#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/input/Finger.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace kiln {

class FingerEvents : public Component {
    KILN_OBJECT(FingerEvents, Component)
public:
    Event<Finger&> onFingerDown;
    Event<Finger&> onFingerUpdate;  ///< each frame while the finger is down, the down frame too
    Event<Finger&> onFingerUp;
    bool ignoreStartedOverGui = true;
    bool ignoreMouse = false;  ///< report touches only
    bool oneFinger = false;  ///< report only the finger taken first until it lifts

    void Reflect(FieldVisitor& v) override;

    /// Whether this component reports `finger` now; `Input` asks once per report, and with
    /// `oneFinger` the asking takes the finger (on its touch-down) or lets it go (on its lift).
    bool Wants(const Finger& finger);

protected:
    /// Switched off, it hears no lift: the finger is let go now.
    void OnDisable() override { following.reset(); }

private:
    /// The finger taken with `oneFinger`: its index and its device's touch id.
    std::optional<std::pair<int, std::int64_t>> following;
};

}  // namespace kiln
