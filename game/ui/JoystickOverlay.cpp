#include "game/ui/JoystickOverlay.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/RectLayout.h"

void JoystickOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("rim", rim);
    v.Field("finger", finger);
}

void JoystickOverlay::Start() {
    Update();
}

void JoystickOverlay::Update() {
    // The first finger held that the joystick listens to: one that went down off the buttons.
    const kiln::Finger* steering = nullptr;
    for (const kiln::Finger& f : GetWorld().Service<kiln::Input>().Fingers())
        if (!f.startedOverGui && !f.up) {
            steering = &f;
            break;
        }
    SetShown(steering != nullptr);
    if (!steering) return;
    kiln::Disc* ring = rim.Get();
    kiln::Canvas* canvas = ring ? ring->GetCanvas() : nullptr;
    auto* layout = Owner().GetComponent<kiln::RectLayout>();
    if (!canvas || !layout) return;
    // Anchored at the canvas's middle, so canvas-local units are the anchored position.
    layout->anchorMin = layout->anchorMax = {0.5f, 0.5f};
    layout->SetAnchoredPosition(canvas->ScreenToLocal(steering->startScreenPosition));
}

void JoystickOverlay::SetShown(bool on) {
    if (on == shown) return;
    shown = on;
    if (kiln::Disc* d = rim.Get()) d->SetEnabled(on);
    if (kiln::Disc* d = finger.Get()) d->SetEnabled(on);
}
