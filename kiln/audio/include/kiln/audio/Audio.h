#pragma once
/// `Audio`: the game's sound, one per World (`world.Service<Audio>()`). `Play` starts a sound
/// effect (made in code once per effect and kept); at the end of each frame the service mixes
/// what its device wants and hands it over. Without a device — headless runs, CI, a machine
/// with no sound card — nothing is mixed and `Play` does nothing: the game is silent, never
/// broken. While muted, `Play` does nothing and what was playing stops.

#include <array>
#include <memory>
#include <vector>

#include "kiln/audio/AudioDevice.h"
#include "kiln/audio/Mixer.h"
#include "kiln/audio/SoundEffect.h"
#include "kiln/core/World.h"

namespace kiln {

class Audio : public WorldService, public WorldSystem {
public:
    explicit Audio(World& world);
    ~Audio() override;

    /// Takes over `device` (none: silent). Sounds playing on the old device stop.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* Device() const { return device.get(); }

    void Play(SoundEffect effect, float gain = 1);
    void SetMuted(bool on);
    bool Muted() const { return muted; }
    const Mixer& GetMixer() const { return mixer; }

    void OnEndOfFrame() override;

private:
    World& world;
    std::unique_ptr<AudioDevice> device;
    Mixer mixer;
    bool muted = false;
    std::array<std::shared_ptr<const std::vector<float>>, 8> made;  ///< per effect, at the device's rate
    std::vector<std::int16_t> buffer;
};

}  // namespace kiln
