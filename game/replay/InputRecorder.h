#pragma once
/// `InputRecorder`: writes down, frame by frame, what the player did (`InputRecording`). In
/// each frame's input step — after the fingers have been reported and the UI has taken its
/// taps — it notes the frame's step, the fingers that went down, moved or lifted, and the
/// joystick value the character will steer by in this frame's physics (set by the touch
/// joystick just now, or by the keys or the auto-player in the frame before). It also notes
/// the level and coins the game started with, once the save game manager has loaded them.
/// Given a `RecordingFile`, it writes each frame there as it goes instead of keeping them; a
/// write that fails is logged once, when it happens, and the recording stops there.

#include "game/authoring/PlayerJoystick.h"
#include "game/replay/InputRecording.h"
#include "game/replay/RecordingFile.h"
#include "kiln/core/World.h"

class InputRecorder : public kiln::WorldService, public kiln::WorldSystem {
public:
    explicit InputRecorder(kiln::World& world);
    ~InputRecorder() override;

    /// Starts recording with the seed and the content it runs on; call before the first frame.
    /// Without a file the frames are kept in `Recording()`.
    void Begin(std::uint64_t seed, std::uint64_t contentHash, std::unique_ptr<RecordingFile> file = nullptr);
    const InputRecording& Recording() const { return recording; }
    /// Writes what the file still holds and closes it; false (logged) when a write failed.
    /// True when there is no file.
    bool Finish();

    void OnInput() override;

private:
    kiln::World& world;
    bool active = false;
    bool startNoted = false;
    InputRecording recording;
    std::unique_ptr<RecordingFile> file;
    bool failureLogged = false;
    CurrentJoystick joystick;
};
