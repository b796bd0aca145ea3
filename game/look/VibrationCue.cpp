/*
 * Sends a pulse of the set length to the world's vibration service, on a call to Pulse or on being
 * enabled with `pulseOnEnable` set.
 */
#include "game/look/VibrationCue.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"
#include "kiln/platform/Vibration.h"

void VibrationCue::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("seconds", seconds);
    v.Field("pulseOnEnable", pulseOnEnable);
}

void VibrationCue::Pulse() {
    GetWorld().Service<kiln::Vibration>().Pulse(seconds);
}

void VibrationCue::OnEnable() {
    if (pulseOnEnable) Pulse();
}
