// Per-frame hook dispatch: what a frame costs per component with an Update, and that
// components without per-frame hooks cost nothing.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/FrameStep.h"
#include "kiln/core/World.h"

namespace {

using namespace kiln;

class Ticker : public Component {
    KILN_OBJECT(Ticker, Component)
public:
    std::uint64_t ticks = 0;

protected:
    void Update() override { ++ticks; }
};

/// No per-frame hooks at all (most components of a level: markers, data holders).
class Idle : public Component {
    KILN_OBJECT(Idle, Component)
};

/// Reports the frame time divided over the components ("per_component", in seconds).
void PerComponent(benchmark::State& state, std::int64_t components) {
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(components),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class C>
void Frames(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    World world;
    for (std::int64_t i = 0; i < count; ++i) world.CreateObject("o").AddComponent<C>();
    // The first frames start the components and drop the hooks they lack from the lists.
    for (int i = 0; i < 3; ++i) world.RunFrame(FrameStep);
    for (auto _ : state) world.RunFrame(FrameStep);
    PerComponent(state, count);
    state.counters["components"] = static_cast<double>(count);
}

/// One component with an Update on each of N objects.
void BM_FrameWithUpdates(benchmark::State& state) {
    Frames<Ticker>(state);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// The same number of objects whose components have no per-frame hook.
void BM_FrameWithoutUpdates(benchmark::State& state) {
    Frames<Idle>(state);
}
BENCHMARK(BM_FrameWithoutUpdates)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// A frame of an empty world, the floor the two above are measured against.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.RunFrame(FrameStep);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
