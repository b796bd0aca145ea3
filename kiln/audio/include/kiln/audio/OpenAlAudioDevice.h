#pragma once
/// `OpenOpenAlAudioDevice`: the page's sound in the web build, through emscripten's OpenAL (which
/// plays on Web Audio). Fed from the main thread like the SDL device: each frame's samples go
/// into a buffer queued on one streaming source, keeping about `latency` seconds queued ahead.
/// Browsers start a page's audio context suspended until the player first touches, clicks or
/// types: it is resumed then, and suspended while the page is hidden. Returns nothing, saying why in `error`,
/// when the browser has no Web Audio or no context opens.

#include <memory>
#include <string>

#include "kiln/audio/AudioDevice.h"

namespace kiln {

std::unique_ptr<AudioDevice> OpenOpenAlAudioDevice(std::string& error, int sampleRate = 44100,
                                                   double latency = 0.1);

}  // namespace kiln
