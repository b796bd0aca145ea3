/*
 * Samples the input once per input step and passes it on as a frame, to a file if there is one and
 * otherwise to the recording in memory. `Begin` resets the state and switches the sampling on;
 * until then `OnInput` does nothing. Seed and hash are known at `Begin`, while level and coins are
 * filled in by the first `OnInput` that finds a save game manager. With a file, `Finish` closes it
 * and ends the sampling.
 */
#include "game/replay/InputRecorder.h"

#include "game/authoring/CoinBank.h"
#include "game/authoring/PlayerJoystick.h"
#include "game/spine/SaveGameManager.h"
#include "kiln/core/Log.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/ui/UiSystem.h"

// Made after the input and the UI systems, so its input step sees what they did.
InputRecorder::InputRecorder(kiln::World& w) : world(w) {
    world.Service<kiln::UiSystem>();
    world.AddSystem(*this);
}

InputRecorder::~InputRecorder() {
    world.RemoveSystem(*this);
}

void InputRecorder::Begin(std::uint64_t seed, std::uint64_t contentHash, std::unique_ptr<RecordingFile> to) {
    recording = InputRecording{};
    recording.seed = seed;
    recording.contentHash = contentHash;
    file = std::move(to);
    failureLogged = false;
    active = true;
    startNoted = false;
}

bool InputRecorder::Finish() {
    if (!file) return true;
    // A run that never reached the save game manager (another --scene) keeps the defaults.
    file->Start(recording);
    const bool ok = file->Finish();
    if (ok)
        kiln::Log::Info("Recorded {} frames to '{}'", file->FramesWritten(), file->Path().string());
    else if (!failureLogged)
        kiln::Log::Error("--record: {}", file->Error());
    failureLogged = true;
    file.reset();
    active = false;
    return ok;
}

void InputRecorder::OnInput() {
    if (!active) return;
    if (!startNoted)
        if (SaveGameManager* save = world.FindFirst<SaveGameManager>()) {
            recording.level = save->Level();
            if (CoinBank* bank = world.FindFirst<CoinBank>()) recording.coins = bank->Coins();
            startNoted = true;
            // Frames added before this call are held by the file, so the header still comes out
            // ahead of them.
            if (file) file->Start(recording);
        }

    InputRecording::Frame frame;
    frame.step = world.GetClock().UnscaledDeltaTime();
    if (Kelvo::Base::Vector3Value* value = joystick.Find(world)) frame.joystick = value->Value();

    const kiln::Screen& screen = world.Service<kiln::Screen>();
    const kiln::Vec2 size(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    for (const kiln::Finger& f : world.Service<kiln::Input>().Fingers()) {
        // The first match wins, so a finger that moves and lifts in one frame is noted as 'u' with
        // its new position, and one held still is left out. On a 1280 by 720 screen (320, 180) is
        // stored as (0.25, 0.25).
        char phase = f.down ? 'd' : f.up ? 'u' : f.screenPosition != f.lastScreenPosition ? 'm' : 0;
        if (phase) frame.touches.push_back({phase, f.index, f.screenPosition / size});
    }
    if (!file) {
        recording.frames.push_back(std::move(frame));
        return;
    }
    file->Add(frame);
    if (file->Failed() && !failureLogged) {
        kiln::Log::Error("--record: {}", file->Error());
        failureLogged = true;
    }
}
