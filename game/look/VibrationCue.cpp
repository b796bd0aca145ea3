#include "game/look/VibrationCue.h"

#include "kiln/core/World.h"
#include "kiln/platform/Vibration.h"

void VibrationCue::Pulse() {
    GetWorld().Service<kiln::Vibration>().Pulse(seconds);
}

void VibrationCue::OnEnable() {
    if (pulseOnEnable) Pulse();
}
