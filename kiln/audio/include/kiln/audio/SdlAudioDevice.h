#pragma once
/// `OpenSdlAudioDevice`: the sound card through SDL2's audio, fed from the main thread with
/// queued samples (no audio callback, so no second thread touches the game). It keeps about
/// `latency` seconds queued ahead. Returns nothing, saying why in `error`, when SDL has no
/// audio driver or no device opens.

#include <memory>
#include <string>

#include "kiln/audio/AudioDevice.h"

namespace kiln {

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error, int sampleRate = 44100,
                                                double latency = 0.07);

}  // namespace kiln
