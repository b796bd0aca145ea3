/*
 * Synthesises each effect on its first play, keeps the samples for later plays, and at the end of
 * every frame mixes the sounding ones into the device. Without a device, playing and mixing do
 * nothing.
 */
#include "kiln/audio/Audio.h"

#include "kiln/audio/Synth.h"

namespace kiln {

Audio::Audio(World& w) : world(w) {
    world.AddSystem(*this);
}

Audio::~Audio() {
    world.RemoveSystem(*this);
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> d) {
    // Kept samples were made at the old device's rate, so voices and cache go before the new one
    // arrives.
    mixer.StopAll();
    made = {};
    device = std::move(d);
}

void Audio::Play(SoundEffect effect, float gain) {
    if (!device || muted || effect == SoundEffect::None) return;
    auto& samples = made[static_cast<std::size_t>(effect)];
    if (!samples)
        samples = std::make_shared<const std::vector<float>>(Synthesise(effect, device->SampleRate()));
    mixer.Play(samples, gain);
}

void Audio::SetMuted(bool on) {
    muted = on;
    if (on) mixer.StopAll();
}

void Audio::OnEndOfFrame() {
    if (!device) return;
    const int frames = device->FramesWanted(world.GetClock().UnscaledDeltaTime());
    if (frames <= 0) return;
    buffer.resize(static_cast<std::size_t>(frames));
    mixer.Mix(buffer.data(), frames);
    device->Submit(buffer.data(), frames);
}

}  // namespace kiln
