// level-start: how a level's first two seconds cost, headless. For each shipped level it boots
// the game on its content with that level chosen, runs until the level is built and then the
// level's first two seconds of frames (1/60 s each), and prints a JSON line with the worst frame
// of those and which frame it was (docs/PERFORMANCE.md). A level is started --runs times, each
// in a fresh World; the line gives the worst frame of each run and their median, so one
// unlucky run on a shared machine does not decide the figure.

#include "game/boot/HeadlessLevel.h"
#include "game/level/Level.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

#include <fmt/core.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Frames the first scenes may take to load before a level must be there.
constexpr int FramesToLevel = 600;

/// The worst frame of one start of a level: from the frame that builds it through `frames`.
struct LevelStart {
    std::string name;
    double worstMs = 0;
    int worstFrame = 0;  ///< 1 is the frame that builds the level
    int levelCount = 0;  ///< levels in the shipped list
};

double TimedFrame(game::HeadlessLevel& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = run.RunFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::optional<LevelStart> StartLevel(const std::filesystem::path& contentDir,
                                     const std::filesystem::path& saveDir, int levelNr, int frames) {
    game::BootOptions boot;
    boot.saveDir = saveDir;
    game::HeadlessLevel run(contentDir, levelNr, boot);
    if (!run.Booted()) return std::nullopt;
    LevelStart result;
    bool ok = true;
    // The frames before are the loading screen's; the first timed one builds the level.
    for (int i = 0; ok && !run.CurrentLevel(); ++i) {
        if (i == FramesToLevel) {
            kiln::Log::Error("level-start: level {} was not built within {} frames", levelNr, FramesToLevel);
            return std::nullopt;
        }
        const double ms = TimedFrame(run, ok);
        if (run.CurrentLevel()) result.worstMs = ms, result.worstFrame = 1;
    }
    for (int frame = 2; ok && frame <= frames; ++frame)
        if (const double ms = TimedFrame(run, ok); ms > result.worstMs)
            result.worstMs = ms, result.worstFrame = frame;
    if (!ok) return std::nullopt;
    result.name = run.CurrentLevel()->Owner().Name();
    result.levelCount = run.LevelCount();
    return result;
}

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("BRICKWORKS_CONTENT"); env && *env) return env;
    return BRICKWORKS_DEFAULT_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "level-start: the worst frame of each shipped level's first seconds, headless "
        "(docs/PERFORMANCE.md)"};
    std::filesystem::path contentDir = DefaultContentDir();
    int runs = 3;
    double seconds = 2;
    std::optional<int> only;
    app.add_option("--content-dir", contentDir, "the game's content")->check(CLI::ExistingDirectory);
    app.add_option("--runs", runs, "starts of each level; the median of their worst frames is printed")
        ->check(CLI::Range(1, 100));
    app.add_option("--seconds", seconds, "game seconds measured from the frame that builds the level")
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--level", only, "only level N (counted from 1)")->check(CLI::Range(1, 1000));
    CLI11_PARSE(app, argc, argv);

    // The game's info lines would drown the figures; warnings and errors still show.
    kiln::Log::SetMinimumLevel(kiln::LogLevel::Warning);
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / fmt::format("level-start-{}", ::getpid());
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    int code = 0;
    const int first = only.value_or(1);
    for (int levelNr = first, last = first; levelNr <= last; ++levelNr) {
        std::vector<double> worst;
        std::vector<int> worstFrames;
        std::string name;
        for (int run = 0; run < runs; ++run) {
            std::optional<LevelStart> start = StartLevel(contentDir, saveDir, levelNr, frames);
            if (!start) {
                kiln::Log::Error("level-start: level {} could not be started (the log above says why)",
                                 levelNr);
                code = 1;
                break;
            }
            worst.push_back(start->worstMs);
            worstFrames.push_back(start->worstFrame);
            name = start->name;
            if (!only) last = start->levelCount;
        }
        if (worst.size() != static_cast<std::size_t>(runs)) break;
        std::vector<double> sorted = worst;
        std::sort(sorted.begin(), sorted.end());
        const double median = runs % 2 ? sorted[runs / 2] : (sorted[runs / 2 - 1] + sorted[runs / 2]) / 2;
        fmt::print(
            "{{\"level\":{},\"name\":\"{}\",\"frames\":{},\"worst_ms\":{:.3f},\"worst_ms_runs\":[{:.3f}],"
            "\"worst_frame_runs\":[{}]}}\n",
            levelNr, name, frames, median, fmt::join(worst, ","), fmt::join(worstFrames, ","));
        std::fflush(stdout);
    }
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    return code;
}
