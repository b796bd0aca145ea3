/*
 * Pulses a hint text and hides the hint at the first joystick input.
 */
#include "game/ui/MoveHintOverlay.h"

#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"

void MoveHintOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("text", text);
}

void MoveHintOverlay::JoystickInputHandler(kiln::Vec3 input) {
    // The active check keeps later input from calling Hide again.
    if (glm::length(input) > 0 && Owner().ActiveInHierarchy()) Hide();
}

void MoveHintOverlay::Update() {
    kiln::Text* t = text.Get();
    if (!t) return;
    const float time = static_cast<float>(GetWorld().GetClock().Time());
    // Alpha swings between 0.5 and 1.0, one pulse about every 1.57 seconds (2 pi / 4).
    t->color.a = 0.75f + 0.25f * std::sin(time * 4.0f);
}
