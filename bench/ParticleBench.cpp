// Particle systems: a frame with many systems that have nothing alive costs what a frame
// without them does; a playing system's cost per live particle.

#include <benchmark/benchmark.h>

#include "bench/FrameStep.h"
#include "kiln/anim/ParticleSimulation.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace {

void BM_FrameWithIdleParticleSystems(benchmark::State& state) {
    kiln::World world;
    world.Service<kiln::ParticleSimulation>();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        world.CreateObject("Fx").AddComponent<kiln::ParticleSystem>();
    for (auto _ : state) world.RunFrame(FrameStep);
}
BENCHMARK(BM_FrameWithIdleParticleSystems)->Arg(0)->Arg(1000);

void BM_FrameWithLiveParticles(benchmark::State& state) {
    kiln::World world;
    kiln::ParticleSystem& fx = world.CreateObject("Fx").AddComponent<kiln::ParticleSystem>();
    fx.maxParticles = static_cast<int>(state.range(0));
    fx.startLifetime = 1e6f;
    fx.rateOverTime = 0;
    fx.Play();
    fx.Emit(static_cast<int>(state.range(0)));
    for (auto _ : state) world.RunFrame(FrameStep);
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithLiveParticles)->Arg(1000);

}  // namespace
