#include "kiln/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace kiln {
namespace {

class SdlAudioDevice : public AudioDevice {
public:
    // The lead in frames: 0.05 s at 48000 Hz gives 2400.
    SdlAudioDevice(SDL_AudioDeviceID device, int sampleRate, double latency)
        : id(device), rate(sampleRate), ahead(static_cast<int>(latency * sampleRate)) {
        // SDL opens devices paused; nothing would play without this.
        SDL_PauseAudioDevice(device, 0);
    }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int SampleRate() const override { return rate; }
    int FramesWanted(double /*seconds*/) override {
        // SDL counts bytes, two per frame here. With a lead of 2400 and 1800 queued, 600 are
        // wanted.
        const int queued = static_cast<int>(SDL_GetQueuedAudioSize(id) / sizeof(std::int16_t));
        return std::max(ahead - queued, 0);
    }
    void Submit(const std::int16_t* samples, int frames) override {
        SDL_QueueAudio(id, samples, static_cast<Uint32>(frames) * sizeof(std::int16_t));
    }

private:
    SDL_AudioDeviceID id;
    int rate;
    int ahead;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error, int sampleRate, double latency) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL has no audio: ") + SDL_GetError();
        return nullptr;
    }
    // Zeroing leaves the callback null, which SDL_QueueAudio requires.
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    // SDL converts to what the card takes; the game always hands over mono 16-bit samples.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        error = std::string("no audio device opens: ") + SDL_GetError();
        // Balances the init above, since no object exists to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(id, sampleRate, latency);
}

SdlAudioOpening::SdlAudioOpening(int sampleRate, double latency)
    : opening(std::async(std::launch::async, [sampleRate, latency] {
          Opened opened;
          opened.device = OpenSdlAudioDevice(opened.error, sampleRate, latency);
          // SDL keeps per-thread state (its error text) for the threads that call it; this
          // thread is not one of SDL's, so its state is let go of here.
          SDL_TLSCleanup();
          return opened;
      })) {}

bool SdlAudioOpening::Take(std::unique_ptr<AudioDevice>& device, std::string& error) {
    if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    Opened opened = opening.get();
    device = std::move(opened.device);
    error = std::move(opened.error);
    return true;
}

}  // namespace kiln
