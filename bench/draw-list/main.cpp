// draw-list: what building the frame's draw list costs beside the frame's game logic, on
// recorded play. The auto-player plays the level headless while its input is recorded (or a
// recording made with `brickworks --record` is given); the recording is then replayed in a
// fresh World, and each frame from the one that builds the level until the level ends (done,
// failed) or the recording does is timed twice: the frame
// itself (game logic; headless, so no drawing) and then building the draw list the window would
// draw of it (`RenderSystem::BuildFrame`, at a phone's 1080 × 1920). Prints a JSON line with the
// mean, median and p99 of both and the ratio of the means (docs/PERFORMANCE.md).

#include "bench/busy-yard/FrameTimes.h"
#include "bench/draw-list/DrawListHash.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/boot/HeadlessLevel.h"
#include "game/level/Level.h"
#include "game/replay/InputRecorder.h"
#include "game/replay/InputReplayer.h"
#include "game/replay/StateHash.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/RenderSystem.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The two measured steps, by name, so callgrind can count their instructions apart:
// valgrind --tool=callgrind --toggle-collect='drawlist::ReplayedFrame*' (or 'drawlist::DrawList*').
namespace drawlist {
[[gnu::noinline]] bool ReplayedFrame(game::HeadlessLevel& run, float step) {
    return run.RunFrame(step);
}
[[gnu::noinline]] kiln::FrameDrawList DrawList(const kiln::RenderSystem& render) {
    return render.BuildFrame();
}
}  // namespace drawlist

/// The auto-player's play of `levelNr` for `frames` frames, as recorded.
std::optional<InputRecording> Record(const fs::path& contentDir, const game::BootOptions& boot, int levelNr,
                                     int frames) {
    game::HeadlessLevel run(contentDir, levelNr, boot);
    if (!run.Booted()) return std::nullopt;
    run.World().Service<AutoPlayer>();
    InputRecorder& recorder = run.World().Service<InputRecorder>();
    recorder.Begin(1, 0);
    for (int i = 0; i < frames; ++i)
        if (!run.RunFrame()) return std::nullopt;
    return recorder.Recording();
}

struct Measured {
    std::vector<double> logicMs, drawListMs;
    std::string name;
    std::size_t meshInstances = 0;  ///< in the last frame's draw list
    std::string stateHash;
    ::drawlist::DrawListHash drawn;  ///< of every frame's draw list, to compare builds by
};

/// Replays `recording`, timing each frame from the one that builds the level.
std::optional<Measured> Replay(const fs::path& contentDir, const game::BootOptions& boot,
                               const InputRecording& recording) {
    game::HeadlessLevel run(contentDir, recording.level, boot, recording.seed, recording.coins);
    if (!run.Booted()) return std::nullopt;
    kiln::World& world = run.World();
    world.Service<kiln::Screen>().SetSize(1080, 1920);
    kiln::RenderSystem& render = world.Service<kiln::RenderSystem>();
    InputReplayer& replayer = world.Service<InputReplayer>();
    replayer.Begin(recording);
    Measured m;
    m.logicMs.reserve(recording.frames.size());
    m.drawListMs.reserve(recording.frames.size());
    // Frames of the recording's level only: the measure ends when it does (done, failed).
    const Level* measured = nullptr;
    for (float step = 0; replayer.BeforeFrame(step);) {
        const auto start = Clock::now();
        if (!drawlist::ReplayedFrame(run, step)) return std::nullopt;
        const double logic = MsSince(start);
        if (!run.CurrentLevel()) continue;
        if (!measured) {
            measured = run.CurrentLevel();
            m.name = measured->Owner().Name();
        }
        if (run.CurrentLevel() != measured) break;
        // The list is made and let go of each frame, as the render step does: both count.
        auto built = Clock::now();
        auto list = std::make_unique<kiln::FrameDrawList>(drawlist::DrawList(render));
        double drawList = MsSince(built);
        m.drawn.Add(*list);
        m.meshInstances = 0;
        for (const kiln::CameraPass& pass : list->cameras)
            for (const auto* batches : {&pass.opaque, &pass.transparent})
                for (const kiln::MeshBatch& b : *batches) m.meshInstances += b.instances.size();
        built = Clock::now();
        list.reset();
        drawList += MsSince(built);
        m.drawListMs.push_back(drawList);
        m.logicMs.push_back(logic);
    }
    if (!measured) return std::nullopt;
    m.stateHash = StateHashText(StateHash(world));
    return m;
}

fs::path DefaultContentDir() {
    if (const char* env = std::getenv("BRICKWORKS_CONTENT"); env && *env) return env;
    return BRICKWORKS_DEFAULT_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "draw-list: the draw list's cost beside the game logic's on recorded play (docs/PERFORMANCE.md)"};
    fs::path contentDir = DefaultContentDir();
    int level = 11;
    double seconds = 60;
    std::string replayFile;
    app.add_option("--content-dir", contentDir, "the game's content")->check(CLI::ExistingDirectory);
    app.add_option("--level", level, "the level the auto-player plays (default 11, Paint Yard, the busiest)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--seconds", seconds, "game seconds the auto-player plays")
        ->check(CLI::Range(1.0, 3600.0));
    app.add_option("--replay", replayFile, "a recording (brickworks --record) to replay instead")
        ->check(CLI::ExistingFile)
        ->excludes("--level")
        ->excludes("--seconds");
    CLI11_PARSE(app, argc, argv);

    kiln::Log::SetMinimumLevel(kiln::LogLevel::Warning);
    game::BootOptions boot;
    boot.saveDir = fs::temp_directory_path() / fmt::format("draw-list-{}", ::getpid());
    std::optional<InputRecording> recording;
    std::string error;
    if (!replayFile.empty())
        recording = InputRecording::Read(replayFile, error);
    else
        recording = Record(contentDir, boot, level, static_cast<int>(seconds * 60 + 0.5));
    if (!recording) {
        kiln::Log::Error("draw-list: no recording: {}",
                         error.empty() ? "the level could not be played" : error);
        return 1;
    }
    std::optional<Measured> m = Replay(contentDir, boot, *recording);
    std::error_code ec;
    fs::remove_all(boot.saveDir, ec);
    if (!m || m->logicMs.empty()) {
        kiln::Log::Error("draw-list: the recording could not be replayed to its level");
        return 1;
    }
    const busyyard::FrameSummary logic = busyyard::Summarise(m->logicMs);
    const busyyard::FrameSummary drawList = busyyard::Summarise(m->drawListMs);
    fmt::print(
        "{{\"level\":{},\"name\":\"{}\",\"frames\":{},\"mesh_instances\":{},\"logic_mean_ms\":{:.4f},"
        "\"logic_median_ms\":{:.4f},\"logic_p99_ms\":{:.4f},\"draw_list_mean_ms\":{:.4f},"
        "\"draw_list_median_ms\":{:.4f},\"draw_list_p99_ms\":{:.4f},\"draw_list_over_logic\":{:.2f},"
        "\"state_hash\":\"{}\",\"draw_list_hash\":\"{:016x}\"}}\n",
        recording->level, m->name, m->logicMs.size(), m->meshInstances, logic.meanMs, logic.medianMs,
        logic.p99Ms, drawList.meanMs, drawList.medianMs, drawList.p99Ms, drawList.meanMs / logic.meanMs,
        m->stateHash, m->drawn.Result());
    return 0;
}
