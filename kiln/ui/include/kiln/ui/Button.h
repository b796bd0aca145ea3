#pragma once
/// `Button`: a rectangle that reacts to clicks and taps. A press that starts on the button and
/// is released on it clicks it: `onClick` runs during the frame's input step, in the frame the
/// pointer is released. The topmost raycast graphic under the pointer decides which button is
/// pressed, so a button hidden behind a later sibling's image is not clicked. While pressed, the
/// target graphic is tinted with `pressedColor`; when not interactable, with `disabledColor`.

#include "kiln/core/Event.h"
#include "kiln/core/Math.h"
#include "kiln/ui/Graphic.h"

namespace kiln {

class Button : public Component {
    KILN_OBJECT(Button, Component)
public:
    Event<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< tinted by state; none: the graphic on this object, if any
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Reflect(FieldVisitor& v) override;

    /// Runs `onClick` if the button is interactable, active and enabled.
    void Click();
    bool IsPressed() const { return pressed; }
    /// The tint for the current state, multiplied with the target graphic's colour when drawn.
    Color StateTint() const { return !interactable ? disabledColor : pressed ? pressedColor : normalColor; }
    /// The graphic that shows the state: `targetGraphic`, else one on this object.
    Graphic* TargetGraphic() const;

    /// Set by the UI system while a press that started on this button is held.
    void SetPressed(bool on) { pressed = on; }

protected:
    /// Makes sure the UI system runs, so presses reach the button.
    void Awake() override;

private:
    bool pressed = false;
};

}  // namespace kiln
