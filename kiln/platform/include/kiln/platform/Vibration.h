#pragma once
/// `Vibration`: short buzzes of the device, one service per World (`world.Service<Vibration>()`).
/// What buzzes is a back-end of the platform: a phone's motor, a browser's vibrate call. The
/// desktop has none, so there a pulse does nothing; the service still counts the pulses asked
/// for, which tells tests and logs that the game asked.

#include <memory>

#include "kiln/core/World.h"

namespace kiln {

/// A platform's way to buzz; `Pulse` returns at once.
class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void Pulse(float seconds) = 0;
};

class Vibration : public WorldService {
public:
    /// The longest pulse passed on, seconds; longer asks are cut to it.
    static constexpr float LongestPulse = 1.0f;

    Vibration() = default;
    /// As a World service (`world.Service<Vibration>()`).
    explicit Vibration(World&) {}

    void SetBackend(std::unique_ptr<VibrationBackend> b) { backend = std::move(b); }
    bool HasBackend() const { return backend != nullptr; }

    /// Buzzes for `seconds` (cut to 0..`LongestPulse`; nothing for 0 or less).
    void Pulse(float seconds);
    int PulsesAsked() const { return asked; }

private:
    std::unique_ptr<VibrationBackend> backend;
    int asked = 0;
};

}  // namespace kiln
