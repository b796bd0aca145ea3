// Building a level's navigation mesh and querying paths on it: the customer yard's layout
// (24 × 24 ground, two producers, a customer spot's desk and board post).

#include <benchmark/benchmark.h>

#include "kiln/nav/NavMesh.h"

namespace {

// Box gets a mapping that returns each point unchanged, so the centre and size given here are
// already world coordinates.
kiln::NavBox WorldBox(kiln::Vec3 center, kiln::Vec3 size) {
    return kiln::NavMeshInput::Box(center, size, [](kiln::Vec3 p) { return p; });
}

kiln::NavMeshInput Yard() {
    kiln::NavMeshInput input;
    // Centred at -0.25 and 0.5 thick, the ground has its top at y = 0, the height of both path
    // ends queried below.
    input.solids.push_back(WorldBox({0, -0.25f, 0}, {24, 0.5f, 24}));
    // A centre at 0.8, half of the 1.6 height, stands the box on the ground.
    input.obstacles.push_back(WorldBox({-3, 0.8f, 4}, {1.6f, 1.6f, 1.6f}));
    input.obstacles.push_back(WorldBox({1, 0.8f, 4}, {1.6f, 1.6f, 1.6f}));
    input.obstacles.push_back(WorldBox({3.5f, 0.5f, -4.4f}, {2.4f, 1, 0.8f}));
    input.obstacles.push_back(WorldBox({2, 1.2f, -4.4f}, {0.12f, 2.4f, 0.12f}));
    return input;
}

void BM_NavMeshBuildYard(benchmark::State& state) {
    // Made once before the loop, so only Build is timed.
    const kiln::NavMeshInput input = Yard();
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(kiln::NavMesh::Build(input, kiln::NavMeshSettings{}, error));
    state.SetLabel(error);
}
BENCHMARK(BM_NavMeshBuildYard)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathAcrossYard(benchmark::State& state) {
    std::string error;
    // Built outside the timed loop, so each iteration measures one query alone.
    auto mesh = kiln::NavMesh::Build(Yard(), kiln::NavMeshSettings{}, error);
    for (auto _ : state) benchmark::DoNotOptimize(mesh->FindPath({8.5f, 0, 3}, {-3, 0, 1}));
}
BENCHMARK(BM_NavMeshPathAcrossYard)->Unit(benchmark::kMicrosecond);

}  // namespace
