/*
 * Turns a press that the UI system has matched to this button into `onClick`, and finds the
 * graphic that shows the button's state.
 */
#include "kiln/ui/Button.h"

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/ui/UiSystem.h"

namespace kiln {

void Button::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("onClick", onClick);
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

void Button::Awake() {
    GetWorld().Service<UiSystem>();
}

void Button::Click() {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

Graphic* Button::TargetGraphic() const {
    // An empty reference falls back to a graphic on this object, which may be missing too, so
    // callers check for null.
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace kiln
