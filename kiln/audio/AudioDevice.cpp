/*
 * A silent device that asks for frames as time passes and counts what it gets.
 */
#include "kiln/audio/AudioDevice.h"

#include <cmath>

namespace kiln {

int NullAudioDevice::FramesWanted(double seconds) {
    // Negated so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    owed += seconds * rate;
    const double whole = std::floor(owed);
    owed -= whole;
    return static_cast<int>(whole);
}

void NullAudioDevice::Submit(const std::int16_t* samples, int frames) {
    for (int i = 0; i < frames; ++i) heard += samples[i] != 0;
    taken += frames;
}

}  // namespace kiln
