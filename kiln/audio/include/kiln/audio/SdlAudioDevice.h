#pragma once
/// `OpenSdlAudioDevice`: the sound card through SDL2's audio, fed from the main thread with
/// queued samples (no audio callback, so no second thread touches the game). It keeps about
/// `latency` seconds queued ahead. Returns nothing, saying why in `error`, when SDL has no
/// audio driver or no device opens.

#include <future>
#include <memory>
#include <string>

#include "kiln/audio/AudioDevice.h"

namespace kiln {

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error, int sampleRate = 44100,
                                                double latency = 0.07);

/// `OpenSdlAudioDevice` on a thread of its own, begun when this is made: SDL tries its audio
/// drivers in turn, which takes a tenth of a second where there is no sound card (and a while
/// where there is one), and the first frame should not wait for it. Made once SDL's video is up
/// (SDL's start-up of a part is not safe from two threads at once). Ending it waits for the
/// opening; a device it made and nobody took is closed.
class SdlAudioOpening {
public:
    explicit SdlAudioOpening(int sampleRate = 44100, double latency = 0.07);

    /// False while the opening runs, and after its result was taken; true once when it is
    /// done, with the device in `device` or why there is none in `error`.
    bool Take(std::unique_ptr<AudioDevice>& device, std::string& error);

private:
    struct Opened {
        std::unique_ptr<AudioDevice> device;
        std::string error;
    };
    std::future<Opened> opening;
};

}  // namespace kiln
