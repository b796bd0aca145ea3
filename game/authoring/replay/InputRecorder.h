#pragma once
/// `InputRecorder`: writes down, frame by frame, what the player did (`InputRecording`). In
/// each frame's input step — after the fingers have been reported and the UI has taken its
/// taps — it notes the frame's step, the fingers that went down, moved or lifted, and the
/// joystick value the character will steer by in this frame's physics (set by the touch
/// joystick just now, or by the keys or the auto-player in the frame before). It also notes
/// the level and coins the game started with, once the save game manager has loaded them.

#include "game/authoring/PlayerJoystick.h"
#include "game/authoring/replay/InputRecording.h"
#include "kiln/core/World.h"

class InputRecorder : public kiln::WorldService, public kiln::WorldSystem {
public:
    explicit InputRecorder(kiln::World& world);
    ~InputRecorder() override;

    /// Starts recording with the seed and the content it runs on; call before the first frame.
    void Begin(std::uint64_t seed, std::uint64_t contentHash);
    const InputRecording& Recording() const { return recording; }

    void OnInput() override;

private:
    kiln::World& world;
    bool active = false;
    bool startNoted = false;
    InputRecording recording;
    CurrentJoystick joystick;
};
