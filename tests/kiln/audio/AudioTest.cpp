// Sound made in code, mixed and handed to a device: the synthesised effects, the mixer, and the
// audio service with a null device (the same path the sound card takes, minus the card).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kiln/audio/Audio.h"
#include "kiln/audio/Mixer.h"
#include "kiln/audio/Synth.h"

namespace kiln {
namespace {

// Used for both the synthesiser and the null device, so a sound's length in samples can be
// compared directly with the device's frame counts.
constexpr int Rate = 44100;

TEST(Synth, EveryEffectIsShortBoundedSilentAtItsEndsAndTheSameEachTime) {
    for (SoundEffect e : {SoundEffect::PickUp, SoundEffect::HandOver, SoundEffect::Chop, SoundEffect::Press,
                          SoundEffect::Paint, SoundEffect::Coins, SoundEffect::LevelDone}) {
        SCOPED_TRACE(static_cast<int>(e));
        std::vector<float> s = Synthesise(e, Rate);
        const float seconds = float(s.size()) / Rate;
        EXPECT_GT(seconds, 0.05f);
        EXPECT_LT(seconds, 1.0f);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << "loud enough to hear";
        // The extra 1e-5 only absorbs float rounding at the ceiling of 0.9.
        EXPECT_LE(peak, 0.9f + 1e-5f);
        EXPECT_LT(std::abs(s.front()), 0.02f) << "no click at the start";
        EXPECT_LT(std::abs(s.back()), 0.02f) << "no click at the end";
        EXPECT_EQ(s, Synthesise(e, Rate));
        // Made for another rate, it lasts as long.
        EXPECT_NEAR(float(Synthesise(e, 22050).size()) / 22050, seconds, 1e-3f);
    }
    EXPECT_TRUE(Synthesise(SoundEffect::None, Rate).empty());
}

TEST(Mixer, VoicesAddUpClampAndEndWithTheirLastSample) {
    Mixer m;
    m.masterGain = 1;
    auto half = std::make_shared<const std::vector<float>>(std::vector<float>(4, 0.5f));
    auto loud = std::make_shared<const std::vector<float>>(std::vector<float>(2, 0.9f));
    m.Play(half);
    m.Play(loud);
    // Both voices fill samples 0 and 1, only the half one fills 2 and 3, and none reaches 4 and 5,
    // where Mix must write silence over the uninitialised buffer.
    std::int16_t out[6];
    m.Mix(out, 6);
    EXPECT_EQ(out[0], 32767) << "0.5 + 0.9 clamps to full scale";
    EXPECT_EQ(out[2], 16384);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(m.ActiveVoices(), 0);
    // Too many at once: the oldest gives way.
    for (int i = 0; i < Mixer::MaxVoices + 3; ++i) m.Play(half);
    EXPECT_EQ(m.ActiveVoices(), Mixer::MaxVoices);
}

class AudioRun : public ::testing::Test {
protected:
    AudioRun() {
        // SetDevice takes ownership, so the plain pointer is kept beforehand to read the counters.
        // It is valid as long as audio holds this device.
        auto d = std::make_unique<NullAudioDevice>(Rate);
        device = d.get();
        audio.SetDevice(std::move(d));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    World world;
    Audio& audio = world.Service<Audio>();
    NullAudioDevice* device = nullptr;
};

TEST_F(AudioRun, TheNullDeviceTakesTheRateTimesTheTimeAndHearsThePlayedSound) {
    const auto length = static_cast<std::int64_t>(Synthesise(SoundEffect::PickUp, Rate).size());
    audio.Play(SoundEffect::PickUp);
    Frames(60);
    // 60 frames of 1/60 s take 735 samples each, 44100 in all.
    EXPECT_NEAR(static_cast<double>(device->FramesTaken()), Rate, 1) << "one second of samples";
    EXPECT_GT(device->FramesHeard(), length / 2);
    EXPECT_LE(device->FramesHeard(), length);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0) << "the sound has ended";
    // 180 frames in all. The tolerance is still one sample, so fractions left over in a frame must
    // not add up.
    Frames(120);
    EXPECT_NEAR(static_cast<double>(device->FramesTaken()), 3 * Rate, 1);
}

TEST_F(AudioRun, MutedPlaysNothingAndStopsWhatPlays) {
    audio.Play(SoundEffect::LevelDone);
    // 3/60 s is 0.05 s, and each effect is longer than that, so LevelDone is still sounding when
    // the mute comes.
    Frames(3);
    const std::int64_t heard = device->FramesHeard();
    EXPECT_GT(heard, 0);
    audio.SetMuted(true);
    audio.Play(SoundEffect::Coins);
    Frames(60);
    // Unchanged means both that LevelDone was cut off and that the Coins asked for while muted
    // never began.
    EXPECT_EQ(device->FramesHeard(), heard);
    EXPECT_GT(device->FramesTaken(), Rate / 2) << "silence still flows";
    audio.SetMuted(false);
    audio.Play(SoundEffect::Coins);
    Frames(1);
    EXPECT_GT(device->FramesHeard(), heard);
}

TEST(AudioWithoutDevice, PlayingIsSilentAndHarmless) {
    World world;
    Audio& audio = world.Service<Audio>();
    // With no device to take samples, the request must not leave a voice waiting for ever.
    audio.Play(SoundEffect::Chop);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
    EXPECT_EQ(audio.Device(), nullptr);
}

}  // namespace
}  // namespace kiln
