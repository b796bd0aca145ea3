/*
 * Adds the playing voices into mono 16-bit output. Each voice keeps its read position between
 * calls and is dropped once its samples run out.
 */
#include "kiln/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace kiln {

void Mixer::Play(std::shared_ptr<const std::vector<float>> samples, float gain) {
    if (!samples || samples->empty()) return;
    // Voices stay in starting order, so the one dropped is the oldest.
    if (static_cast<int>(voices.size()) >= MaxVoices) voices.erase(voices.begin());
    voices.push_back({std::move(samples), 0, gain});
}

void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    sum.assign(static_cast<std::size_t>(frames), 0.0f);
    for (Voice& v : voices) {
        const std::vector<float>& s = *v.samples;
        // Cannot wrap below zero: empty sounds are refused and finished voices erased. With 300
        // samples left and 512 frames wanted, 300 are added.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames), s.size() - v.position);
        for (std::size_t i = 0; i < n; ++i) sum[i] += s[v.position + i] * v.gain;
        v.position += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (int i = 0; i < frames; ++i) {
        const float s = std::clamp(sum[static_cast<std::size_t>(i)] * masterGain, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
}

}  // namespace kiln
