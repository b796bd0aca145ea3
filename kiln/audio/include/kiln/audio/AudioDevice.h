#pragma once
/// `AudioDevice`: where mixed samples go (mono, 16-bit). The audio service asks it each frame
/// how many samples it wants and hands it that many. The SDL device (opened by the window
/// loop) plays them; `NullAudioDevice` plays nothing but takes samples at its rate as time
/// passes, so mixing can be checked headless.

#include <cstdint>

namespace kiln {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    /// Samples to hand over now, given `seconds` of real time since the last call.
    virtual int FramesWanted(double seconds) = 0;
    virtual void Submit(const std::int16_t* samples, int frames) = 0;
};

/// Takes `SampleRate` samples per second of the time it is told about, and counts them.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 44100) : rate(sampleRate) {}
    int SampleRate() const override { return rate; }
    int FramesWanted(double seconds) override;
    void Submit(const std::int16_t* samples, int frames) override;

    /// Samples taken since it was made.
    std::int64_t FramesTaken() const { return taken; }
    /// How many of them were not silence.
    std::int64_t FramesHeard() const { return heard; }

private:
    int rate;
    double owed = 0;  ///< samples due but not yet wanted (the fraction of a sample)
    std::int64_t taken = 0, heard = 0;
};

}  // namespace kiln
