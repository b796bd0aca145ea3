#include "game/look/SoundCue.h"

#include "kiln/audio/Audio.h"
#include "kiln/core/World.h"

void SoundCue::Play() {
    GetWorld().Service<kiln::Audio>().Play(effect, gain);
}

void SoundCue::OnEnable() {
    if (playOnEnable) Play();
}
