#include "kiln/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kiln {
namespace {

constexpr float TwoPi = 6.28318530718f;

/// Writes into a buffer of a given length; every voice adds to what is there.
class Score {
public:
    Score(int sampleRate, float seconds)
        : rate(sampleRate), out(static_cast<std::size_t>(seconds * float(sampleRate)), 0.0f) {}

    /// A tone from `start` for `length` seconds whose pitch glides from `from` to `to` Hz,
    /// with a quick attack and an exponential decay; `square` mixes in odd harmonics.
    void Tone(float start, float length, float from, float to, float gain, float decay, float square = 0) {
        float phase = 0;
        ForEach(start, length, [&](float t, float& s) {
            const float f = from + (to - from) * (t / length);
            phase += TwoPi * f / float(rate);
            float wave = std::sin(phase);
            if (square > 0) wave += square * (std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
            s += gain * Envelope(t, length, decay) * wave;
        });
    }
    /// Noise from `start`, low-passed by `smooth` (0: bright .. 0.95: dull).
    void Noise(float start, float length, float gain, float decay, float smooth, std::uint32_t seed) {
        float last = 0;
        ForEach(start, length, [&](float t, float& s) {
            seed = seed * 1664525u + 1013904223u;
            const float white = float(seed >> 8) / float(1u << 24) * 2 - 1;
            last = smooth * last + (1 - smooth) * white;
            s += gain * Envelope(t, length, decay) * last;
        });
    }
    /// A swell: noise that rises and falls over its length (a brush stroke).
    void Swish(float start, float length, float gain, std::uint32_t seed) {
        float last = 0;
        ForEach(start, length, [&](float t, float& s) {
            seed = seed * 1664525u + 1013904223u;
            const float white = float(seed >> 8) / float(1u << 24) * 2 - 1;
            last = 0.8f * last + 0.2f * white;
            s += gain * std::sin(3.14159265f * t / length) * last;
        });
    }

    std::vector<float> Finish() {
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        if (peak > 0.9f)
            for (float& s : out) s *= 0.9f / peak;
        // The last few milliseconds fade to nothing.
        const std::size_t tail = std::min<std::size_t>(out.size(), static_cast<std::size_t>(rate / 200));
        for (std::size_t i = 0; i < tail; ++i) out[out.size() - 1 - i] *= float(i) / float(tail);
        return std::move(out);
    }

private:
    /// 3 ms attack, then e^(−t·decay), ending at 0 at `length`.
    static float Envelope(float t, float length, float decay) {
        const float attack = std::min(1.0f, t / 0.003f);
        const float end = std::clamp((length - t) / 0.01f, 0.0f, 1.0f);
        return attack * std::exp(-t * decay) * end;
    }
    template <class F>
    void ForEach(float start, float length, F f) {
        const auto first = static_cast<std::size_t>(start * float(rate));
        const auto count = static_cast<std::size_t>(length * float(rate));
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
            f(float(i) / float(rate), out[first + i]);
    }

    int rate;
    std::vector<float> out;
};

}  // namespace

std::vector<float> Synthesise(SoundEffect effect, int sampleRate) {
    const int rate = std::max(sampleRate, 1000);
    switch (effect) {
        case SoundEffect::None: return {};
        case SoundEffect::PickUp: {
            // A bright rising blip.
            Score s(rate, 0.1f);
            s.Tone(0, 0.1f, 620, 1180, 0.5f, 25);
            return s.Finish();
        }
        case SoundEffect::HandOver: {
            // A soft clack as a brick sits down: a dropping knock and a tick of noise.
            Score s(rate, 0.12f);
            s.Tone(0, 0.12f, 340, 170, 0.55f, 40);
            s.Noise(0, 0.03f, 0.25f, 120, 0.3f, 7);
            return s.Finish();
        }
        case SoundEffect::Chop: {
            // A blade through a brick: a sharp burst over a low thump.
            Score s(rate, 0.16f);
            s.Noise(0, 0.09f, 0.6f, 45, 0.1f, 11);
            s.Tone(0, 0.16f, 110, 70, 0.5f, 25);
            return s.Finish();
        }
        case SoundEffect::Press: {
            // A heavy press closing: a deep falling thud.
            Score s(rate, 0.24f);
            s.Tone(0, 0.24f, 95, 45, 0.7f, 14);
            s.Noise(0, 0.06f, 0.2f, 60, 0.85f, 13);
            return s.Finish();
        }
        case SoundEffect::Paint: {
            // A spray of paint: a swell of soft noise.
            Score s(rate, 0.3f);
            s.Swish(0, 0.3f, 0.7f, 17);
            return s.Finish();
        }
        case SoundEffect::Coins: {
            // Two bright chimes, the second higher.
            Score s(rate, 0.26f);
            s.Tone(0, 0.12f, 1318.5f, 1318.5f, 0.4f, 18, 0.4f);
            s.Tone(0.07f, 0.19f, 1760, 1760, 0.4f, 14, 0.4f);
            return s.Finish();
        }
        case SoundEffect::LevelDone: {
            // A rising major arpeggio, the last note held.
            Score s(rate, 0.75f);
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            for (int i = 0; i < 4; ++i) {
                const float start = 0.11f * float(i);
                s.Tone(start, i == 3 ? 0.75f - start : 0.2f, notes[i], notes[i], 0.35f, i == 3 ? 4.0f : 10.0f,
                       0.3f);
            }
            return s.Finish();
        }
    }
    return {};
}

}  // namespace kiln
