// busy-yard: the like-for-like game-logic workload. Prints one JSON line with the counts after
// frames 600 and 3600 and a last line with the frame times of frames 601 on.

#include "bench/busy-yard/FrameTimes.h"
#include "bench/busy-yard/LikeForLikeYard.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t WarmUpFrames = 600;

void PrintCounts(std::int64_t frame, const busyyard::YardCounts& c) {
    fmt::print(
        "{{\"frame\":{},\"bricks_live\":{},\"bricks_made\":{},\"halves_made\":{},\"movers\":{},\"routines\":{},"
        "\"producer_settled\":{},\"producer_incoming\":{},\"input_settled\":{},\"output_settled\":{},"
        "\"output_incoming\":{}}}\n",
        frame, c.bricksLive, c.bricksMade, c.halvesMade, c.movers, c.routines, c.producerSettled, c.producerIncoming,
        c.inputSettled, c.outputSettled, c.outputIncoming);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"busy-yard: the busy-yard game-logic workload on kiln (docs/PERFORMANCE.md)"};
    bool likeForLike = true;
    std::int64_t frames = 3600;
    app.add_flag("--like-for-like", likeForLike, "the workload written out exactly, bricks as kiln scene objects (default)");
    app.add_option("--frames", frames, "frames to run; frames after the first 600 are measured")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{10'000'000}));
    CLI11_PARSE(app, argc, argv);

    kiln::World world;
    busyyard::LikeForLikeYard yard(world);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(frames > WarmUpFrames ? frames - WarmUpFrames : 0));
    for (std::int64_t frame = 1; frame <= frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        yard.RunFrame();
        const auto end = std::chrono::steady_clock::now();
        if (frame > WarmUpFrames) samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (frame == 600 || frame == 3600) PrintCounts(frame, yard.Counts());
    }
    const busyyard::FrameSummary s = busyyard::Summarise(samples);
    const busyyard::YardCounts c = yard.Counts();
    fmt::print(
        "{{\"frames\":{},\"mean_ms\":{:.4f},\"median_ms\":{:.4f},\"p99_ms\":{:.4f},\"bricks_live\":{},\"bricks_made\":{},"
        "\"halves_made\":{}}}\n",
        samples.size(), s.meanMs, s.medianMs, s.p99Ms, c.bricksLive, c.bricksMade, c.halvesMade);
    return 0;
}
