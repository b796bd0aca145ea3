#pragma once
/// The sound effects made in code: tones, sweeps and noise bursts shaped by envelopes. Each
/// effect is the same samples on every call (its noise comes from a generator of its own with a
/// fixed seed), mono, within −1..1, starting and ending at silence so it never clicks.

#include <vector>

#include "kiln/audio/SoundEffect.h"

namespace kiln {

/// The samples of `effect` at `sampleRate` frames per second; empty for `SoundEffect::None`.
std::vector<float> Synthesise(SoundEffect effect, int sampleRate);

}  // namespace kiln
