#pragma once

#include "kiln/audio/SoundEffect.h"
#include "kiln/core/Component.h"

/// `SoundCue`: plays one sound effect when told to — `Play`, a handler for authored wiring (a
/// machine's work, a coin burst) — or, with `playOnEnable`, whenever its object is shown (a
/// level-done panel).
class SoundCue : public kiln::Component {
    KILN_OBJECT(SoundCue, kiln::Component)
public:
    kiln::SoundEffect effect = kiln::SoundEffect::None;
    float gain = 1;
    bool playOnEnable = false;

    void Reflect(kiln::FieldVisitor& v) override;

    void Play();

protected:
    void OnEnable() override;
};
