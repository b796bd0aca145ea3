// Routines waiting on game time: a frame's cost when a tenth of 10,000 waiting routines
// are due, and when none is (sleeping routines must cost nothing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/FrameStep.h"
#include "kiln/core/World.h"

namespace {

using namespace kiln;

class Host : public Component {
    KILN_OBJECT(Host, Component)
public:
    std::uint64_t wakes = 0;
};

Routine Sleeper(Host* host, double period) {
    for (;;) {
        co_await WaitSeconds(period);
        ++host->wakes;
    }
}

constexpr int Routines = 10000;
constexpr int HostCount = 1000;  // ten routines on each host

/// Each routine waits `periodFrames` frames of game time; their starts are spread over the
/// first `periodFrames` frames, so 1/periodFrames of them are due in each frame.
void WaitingRoutines(benchmark::State& state, int periodFrames) {
    World world;
    std::vector<Host*> hosts;
    for (int i = 0; i < HostCount; ++i) hosts.push_back(&world.CreateObject("host").AddComponent<Host>());
    const double period = periodFrames * static_cast<double>(FrameStep);
    const int spread = std::min(periodFrames, 10);
    for (int f = 0; f < spread; ++f) {
        for (int i = f; i < Routines; i += spread) {
            Host* host = hosts[static_cast<std::size_t>(i % HostCount)];
            host->StartRoutine(Sleeper(host, period));
        }
        world.RunFrame(FrameStep);
    }
    auto wakes = [&] {
        std::uint64_t n = 0;
        for (Host* h : hosts) n += h->wakes;
        return n;
    };
    std::uint64_t before = wakes();
    for (auto _ : state) world.RunFrame(FrameStep);
    state.counters["resumed_per_frame"] =
        benchmark::Counter(static_cast<double>(wakes() - before), benchmark::Counter::kAvgIterations);
    state.counters["routines"] = static_cast<double>(world.Routines().RunningCount());
}

/// 10,000 routines waiting 10 frames each: 1,000 resume in every frame.
void BM_RoutinesTenthDue(benchmark::State& state) {
    WaitingRoutines(state, 10);
}
BENCHMARK(BM_RoutinesTenthDue)->Unit(benchmark::kMicrosecond);

/// 10,000 routines waiting an hour of game time: none is due while measured.
void BM_RoutinesAllSleeping(benchmark::State& state) {
    WaitingRoutines(state, 60 * 60 * 60);
}
BENCHMARK(BM_RoutinesAllSleeping)->Unit(benchmark::kMicrosecond);

}  // namespace
