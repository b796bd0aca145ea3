/*
 * Plays the configured effect through the world's audio service, on a call to Play or on being
 * enabled with `playOnEnable` set.
 */
#include "game/look/SoundCue.h"

#include "kiln/audio/Audio.h"
#include "kiln/content/Fields.h"
#include "kiln/core/World.h"

void SoundCue::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("effect", effect);
    v.Field("gain", gain);
    v.Field("playOnEnable", playOnEnable);
}

void SoundCue::Play() {
    GetWorld().Service<kiln::Audio>().Play(effect, gain);
}

void SoundCue::OnEnable() {
    if (playOnEnable) Play();
}
