// One physics step of a brick yard: box colliders on the brick layer resting in stacks of
// ten (static, children of their stack), and 20 kinematic triggers sweeping through them at
// walking speed, the way the player's pick-up trigger moves through machine stacks. The step
// should stay within 0.5 ms at 5,000 bricks and grow linearly with the number of bricks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/PhysicsWorld.h"
#include "kiln/physics/RigidBody.h"

namespace {

using namespace kiln;

constexpr int BrickLayer = 12;
constexpr int PerStack = 10;
constexpr float Spacing = 1.5f;  ///< between stack centres, units
constexpr float BrickHeight = 0.4f;
constexpr int Sweepers = 20;
constexpr float SweepSpeed = 5;  ///< units/s

void PhysicsStep(benchmark::State& state) {
    const int bricks = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    SceneObject& level = world.CreateObject("Level");

    const int stacks = (bricks + PerStack - 1) / PerStack;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(stacks))));
    const float width = side * Spacing;
    int made = 0;
    for (int s = 0; s < stacks; ++s) {
        SceneObject& stack = world.CreateObject("Stack");
        stack.GetTransform().SetParent(&level.GetTransform(), false);
        stack.GetTransform().SetLocalPosition({(s % side) * Spacing, 0, (s / side) * Spacing});
        for (int b = 0; b < PerStack && made < bricks; ++b, ++made) {
            SceneObject& brick = world.CreateObject("Brick");
            brick.SetLayer(BrickLayer);
            brick.GetTransform().SetParent(&stack.GetTransform(), false);
            brick.GetTransform().SetLocalPosition({0, BrickHeight * (b + 0.5f), 0});
            brick.AddComponent<BoxCollider>().SetSize({1, BrickHeight, 1});
        }
    }

    std::vector<Transform*> sweepers;
    for (int i = 0; i < Sweepers; ++i) {
        SceneObject& s = world.CreateObject("Sweeper");
        auto& box = s.AddComponent<BoxCollider>();
        box.SetSize({1.2f, 1, 1.2f});
        box.SetTrigger(true);
        s.AddComponent<RigidBody>().SetKinematic(true);
        sweepers.push_back(&s.GetTransform());
    }

    const float step = world.GetClock().FixedDeltaTime();
    double t = 0;
    auto frame = [&] {
        t += step;
        for (int i = 0; i < Sweepers; ++i) {
            // Each sweeper walks its own row, at its own height, and wraps round the yard.
            float x = std::fmod(static_cast<float>(t) * SweepSpeed + i * 3.7f, width + 2) - 1;
            float z = (i + 0.5f) * width / Sweepers;
            float y = 0.5f + (i % 5) * 0.6f;
            sweepers[static_cast<std::size_t>(i)]->SetPosition({x, y, z});
        }
        world.RunFrame(step);  // exactly one physics step
    };
    // Let the broadphase settle: resting bricks move to its static tree, which is then
    // rebalanced a little each step (about two seconds of play for 50,000 bricks).
    for (int i = 0; i < 300; ++i) frame();

    std::size_t pairs = 0, broad = 0;
    for (auto _ : state) {
        frame();
        pairs += physics.TouchingPairCount();
        broad += physics.BroadphasePairCount();
    }
    state.counters["broadphase"] = static_cast<double>(broad) / static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    state.counters["touching"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(physics.ColliderCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(PhysicsStep)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
