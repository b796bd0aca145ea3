#include "kiln/ui/Button.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/ui/UiSystem.h"

namespace kiln {

void Button::Awake() { GetWorld().Service<UiSystem>(); }

void Button::Click() {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace kiln
