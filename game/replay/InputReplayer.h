#pragma once
/// `InputReplayer`: plays an `InputRecording` back. Before each frame the app asks it for the
/// frame's step (`BeforeFrame`), which also feeds the frame's finger events to the input, so
/// the same taps reach the same buttons; in the frame's input step, after the fingers have
/// been reported, it sets the joystick value of that frame, as the recording found it there.
/// The run it replays into must start as the recorded one did: the same seed, content, level
/// and coins (`RunStart`), and no other hand on the joystick.

#include "game/authoring/PlayerJoystick.h"
#include "game/replay/InputRecording.h"
#include "kiln/core/World.h"

class InputReplayer : public kiln::WorldService, public kiln::WorldSystem {
public:
    explicit InputReplayer(kiln::World& world);
    ~InputReplayer() override;

    void Begin(InputRecording played);
    /// Feeds the next frame's fingers and gives its step; false once every frame was played.
    bool BeforeFrame(float& step);
    bool Finished() const { return next >= played.frames.size(); }
    std::size_t FramesPlayed() const { return next; }

    void OnInput() override;

private:
    kiln::World& world;
    InputRecording played;
    std::size_t next = 0;
    const InputRecording::Frame* current = nullptr;
    CurrentJoystick joystick;
};
