// The event trace: what emitting an event costs while tracing is off (every run without
// --trace), against the same event while it is on and written to a sink that keeps nothing.

#include <benchmark/benchmark.h>

#include "game/trace/TraceEvent.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace {

class NullSink : public kiln::TraceSink {
public:
    void WriteLine(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

void Emit(kiln::World& world, kiln::SceneObject& stack, std::uint64_t id) {
    if (TraceEvent e{world, "landed"}) e.Set("brick", id).SetPath("stack", stack);
}

void BM_TraceEventOff(benchmark::State& state) {
    kiln::World world;
    kiln::SceneObject& stack = world.CreateObject("Stack");
    std::uint64_t id = 0;
    for (auto _ : state) {
        Emit(world, stack, ++id);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TraceEventOff);

void BM_TraceEventOn(benchmark::State& state) {
    kiln::World world;
    NullSink sink;
    world.SetTrace(&sink);
    kiln::SceneObject& stack = world.CreateObject("Stack");
    std::uint64_t id = 0;
    for (auto _ : state) Emit(world, stack, ++id);
}
BENCHMARK(BM_TraceEventOn);

}  // namespace
