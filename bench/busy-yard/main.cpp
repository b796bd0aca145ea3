// busy-yard: the busy-yard workload. --like-for-like runs the rules written out exactly (bricks as
// kiln scene objects); --game builds the same kind of yard from the real game's content and runs
// it as the headless game does. Prints a JSON line with the counts after frames 600 and 3600 and a
// last line with the frame times of the frames after the first 600 (docs/PERFORMANCE.md).

#include "bench/busy-yard/FrameTimes.h"
#include "bench/busy-yard/GameYard.h"
#include "bench/busy-yard/LikeForLikeYard.h"
#include "bench/busy-yard/ResidentMemory.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t WarmUpFrames = 600;

/// The counts of a run; the game's yard has no counters of bricks made, moves or routines, so
/// it reports what its stacks hold.
std::string CountsJson(const busyyard::YardCounts& c, bool game) {
    std::string made =
        game ? std::string()
             : fmt::format(",\"bricks_made\":{},\"halves_made\":{},\"movers\":{},\"routines\":{}",
                           c.bricksMade, c.halvesMade, c.movers, c.routines);
    return fmt::format(
        "\"bricks_live\":{}{},\"producer_settled\":{},\"producer_incoming\":{},\"input_settled\":{},"
        "\"output_settled\":{},\"output_incoming\":{}",
        c.bricksLive, made, c.producerSettled, c.producerIncoming, c.inputSettled, c.outputSettled,
        c.outputIncoming);
}

struct Run {
    std::function<void()> frame;
    std::function<busyyard::YardCounts()> counts;
    bool game = false;  ///< the real game's yard: memory measured, no made counters
    /// The game's yard: note the bricks' poses, and count the bricks moved since.
    std::function<void()> notePoses;
    std::function<std::size_t()> bricksMoved;
};

/// Bricks in motion are counted over one frame in every this many of the measured ones: the
/// count reads every brick, which would evict the yard from the caches if done every frame.
constexpr std::int64_t MovingSampleEvery = 300;

int Measure(const Run& run, std::int64_t frames) {
    // The frame times' buffer is written whole before the first memory reading: filled as the
    // run goes, its pages would come in one by one and count as the yard's growth once full.
    std::vector<double> samples(static_cast<std::size_t>(frames > WarmUpFrames ? frames - WarmUpFrames : 0));
    // Memory: the growth while the yard fills (per brick), then while it runs full.
    const std::int64_t rssAtStart = run.game ? busyyard::ResidentBytes() : 0;
    std::int64_t rssAtWarm = 0, bricksAtWarm = 0;
    std::vector<double> movingSamples;
    movingSamples.reserve(static_cast<std::size_t>(frames / MovingSampleEvery + 1));
    for (std::int64_t frame = 1; frame <= frames; ++frame) {
        // A first count just before the memory reading at the end of the warm-up, so the room
        // the counting takes is there before it and does not count as growth.
        const bool sampleMoving =
            run.bricksMoved &&
            ((frame > WarmUpFrames && frame % MovingSampleEvery == 0) || frame == WarmUpFrames - 1);
        if (sampleMoving) run.notePoses();
        const auto start = std::chrono::steady_clock::now();
        run.frame();
        const auto end = std::chrono::steady_clock::now();
        if (sampleMoving && frame > WarmUpFrames)
            movingSamples.push_back(static_cast<double>(run.bricksMoved()));
        else if (sampleMoving)
            run.bricksMoved();
        if (frame > WarmUpFrames)
            samples[static_cast<std::size_t>(frame - WarmUpFrames - 1)] =
                std::chrono::duration<double, std::milli>(end - start).count();
        if (frame == WarmUpFrames || frame == 3600) {
            const busyyard::YardCounts c = run.counts();
            fmt::print("{{\"frame\":{},{}}}\n", frame, CountsJson(c, run.game));
            if (frame == WarmUpFrames && run.game) {
                rssAtWarm = busyyard::ResidentBytes();
                bricksAtWarm = c.bricksLive;
            }
        }
    }
    // Read before the summary, whose sorted copy of the frame times would count otherwise.
    const std::int64_t rss = run.game ? busyyard::ResidentBytes() : 0;
    const busyyard::FrameSummary s = busyyard::Summarise(samples);
    const busyyard::YardCounts c = run.counts();
    std::string memory;
    if (run.game && bricksAtWarm > 0) {
        memory = fmt::format(
            ",\"rss_kib\":{},\"bytes_per_brick\":{:.0f},\"rss_growth_after_warm_up_kib\":{},"
            "\"bricks_growth_after_warm_up\":{}",
            rss / 1024, static_cast<double>(rssAtWarm - rssAtStart) / static_cast<double>(bricksAtWarm),
            (rss - rssAtWarm) / 1024, c.bricksLive - bricksAtWarm);
    }
    if (!movingSamples.empty()) {
        // What a frame costs for each brick in motion in it (the frames' median over the
        // mean count of bricks that moved in the sampled frames).
        const double moving = std::accumulate(movingSamples.begin(), movingSamples.end(), 0.0) /
                              static_cast<double>(movingSamples.size());
        memory += fmt::format(",\"bricks_moving\":{:.0f},\"ns_per_moving_brick\":{:.0f}", moving,
                              moving > 0 ? s.medianMs * 1e6 / moving : 0.0);
    }
    const std::string made =
        run.game ? std::string()
                 : fmt::format(",\"bricks_made\":{},\"halves_made\":{}", c.bricksMade, c.halvesMade);
    fmt::print(
        "{{\"frames\":{},\"mean_ms\":{:.4f},\"median_ms\":{:.4f},\"p99_ms\":{:.4f},\"bricks_live\":{}{}{}}}"
        "\n",
        samples.size(), s.meanMs, s.medianMs, s.p99Ms, c.bricksLive, made, memory);
    return 0;
}

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("BRICKWORKS_CONTENT"); env && *env) return env;
    return BRICKWORKS_DEFAULT_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"busy-yard: the busy-yard game-logic workload on kiln (docs/PERFORMANCE.md)"};
    bool likeForLike = false, game = false;
    std::int64_t frames = 3600;
    int grid = 10;
    std::filesystem::path contentDir = DefaultContentDir();
    app.add_flag("--like-for-like", likeForLike, "the workload's rules written out exactly (the default)");
    app.add_flag("--game", game, "the yard built from the real game's producers and chop machines")
        ->excludes("--like-for-like");
    app.add_option("--grid", grid, "with --game: N x N producers in blocks of 10 x 10, 20 machines a block")
        ->check(CLI::Range(10, 100))
        ->check(
            [](const std::string& v) { return std::stoi(v) % 10 == 0 ? std::string() : "a multiple of 10"; });
    app.add_option("--frames", frames, "frames to run; the frames after the first 600 are measured")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{10'000'000}));
    app.add_option("--content-dir", contentDir, "with --game: the game's content")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    if (!game) {
        if (grid != 10) {
            std::fprintf(stderr, "busy-yard: --grid goes with --game (the like-for-like yard is fixed)\n");
            return 2;
        }
        kiln::World world;
        busyyard::LikeForLikeYard yard(world);
        return Measure({[&] { yard.RunFrame(); }, [&] { return yard.Counts(); }, false, {}, {}}, frames);
    }

    // The game's info lines would drown the figures; warnings and errors still show.
    kiln::Log::SetMinimumLevel(kiln::LogLevel::Warning);
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / fmt::format("busy-yard-{}", ::getpid());
    int code = 1;
    {
        busyyard::GameYard yard(contentDir, saveDir, grid);
        if (yard.Ready())
            code = Measure({[&] { yard.RunFrame(); }, [&] { return yard.Counts(); }, true,
                            [&] { yard.NoteBrickPoses(); }, [&] { return yard.BricksMovedSinceNoted(); }},
                           frames);
    }
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    return code;
}
