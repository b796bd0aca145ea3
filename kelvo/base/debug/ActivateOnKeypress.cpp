/*
 * Resolves the authored key name once at creation and hides the direct children, then polls the
 * keyboard every frame and activates them while the key is held; releasing it hides nothing.
 */
#include "kelvo/base/debug/ActivateOnKeypress.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

void ActivateOnKeypress::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("ActivationKey", ActivationKey);
}

void ActivateOnKeypress::Awake() {
    key = kiln::Keyboard::FromName(ActivationKey);
    if (key == kiln::Key::None)
        kiln::Log::Error("ActivateOnKeypress on '{}': field 'ActivationKey' is '{}': no such key", Name(),
                         ActivationKey);
    // Runs for an unknown key name too; Update then never shows the children.
    SetActive(false);
}

void ActivateOnKeypress::Update() {
    if (key != kiln::Key::None && GetWorld().Service<kiln::Keyboard>().IsHeld(key)) SetActive(true);
}

void ActivateOnKeypress::SetActive(bool active) {
    // Child order; a child's own hook may re-order its siblings, so walk a copy.
    auto children = Owner().Children();
    for (auto& child : children) child->SetActive(active);
}
