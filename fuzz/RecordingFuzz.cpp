// libFuzzer target: the recording reader (`--replay FILE`). Each input is a whole recording
// file. Whatever the input, nothing may crash or hang; a recording it takes must write back to
// a file that reads as the same recording, and its first frames' fingers are fed to the input
// system as a replay feeds them, frame by frame.

#include "ScratchFolder.h"
#include "game/replay/InputRecording.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// The folder of this target's files.
const fs::path& Folder() {
    static const fs::path folder = fuzzscratch::MakeFolder("recording");
    return folder;
}

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "recording fuzz: %s\n", what);
    std::abort();
}

/// Frames fed to the input system for each input: enough for fingers to go down, move and
/// lift over several frames.
constexpr std::size_t framesFed = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "input.rec";
    const fs::path again = Folder() / "again.rec";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    kiln::LogCapture log;
    std::string error;
    std::optional<InputRecording> read = InputRecording::Read(file, error);
    if (!read) {
        if (error.empty()) Finding("a refused recording gave no reason");
        return 0;
    }
    if (!read->Write(again, error)) Finding("a recording read could not be written");
    std::optional<InputRecording> back = InputRecording::Read(again, error);
    if (!back) Finding("a recording written did not read back");
    if (back->seed != read->seed || back->contentHash != read->contentHash || back->level != read->level ||
        back->coins != read->coins || back->frames != read->frames)
        Finding("a recording written read back as another");

    kiln::World world(1);
    world.Service<kiln::Screen>().SetSize(390, 844);
    kiln::Input& input = world.Service<kiln::Input>();
    const kiln::Vec2 screen(390, 844);
    for (std::size_t i = 0; i < read->frames.size() && i < framesFed; ++i) {
        for (const InputRecording::Touch& t : read->frames[i].touches) {
            const kiln::Vec2 at = t.at * screen;
            if (t.phase == 'd') input.TouchDown(t.id, at);
            if (t.phase == 'm') input.TouchMove(t.id, at);
            if (t.phase == 'u') input.TouchUp(t.id, at);
        }
        world.RunFrame(1.0f / 60);
    }
    return 0;
}
