#pragma once
/// `Mixer`: adds up the sounds that are playing into one mono stream of 16-bit samples. A sound
/// plays from its first sample to its last, once; more than `MaxVoices` at a time drops the
/// oldest. Single-threaded: whoever pulls the samples (the audio service, each frame) owns it.

#include <cstdint>
#include <memory>
#include <vector>

namespace kiln {

class Mixer {
public:
    static constexpr int MaxVoices = 12;

    /// Starts `samples` (−1..1) at `gain`; they must outlive the voice (they are shared).
    void Play(std::shared_ptr<const std::vector<float>> samples, float gain = 1);
    /// Stops every sound.
    void StopAll() { voices.clear(); }
    /// Writes the next `frames` samples into `out` (silence where nothing plays) and moves
    /// every voice on by as many; finished voices are dropped.
    void Mix(std::int16_t* out, int frames);
    int ActiveVoices() const { return static_cast<int>(voices.size()); }

    float masterGain = 0.8f;

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        std::size_t position = 0;
        float gain = 1;
    };
    std::vector<Voice> voices;
    std::vector<float> sum;
};

}  // namespace kiln
