// Filling stacks with bricks one by one, each brick asking where it goes (the way a producer's
// and a player's hand-over ask). The cost per brick must not grow with the bricks below it:
// 10,000 bricks into one stack at most 12 times the cost of 1,000.
//
//   brickworks_bench --benchmark_filter=Stack
//
// Every case touches the same 10,000 bricks, dealt into `stacks` stacks of `perStack` bricks:
// one stack of 10,000 against ten stacks of 1,000. So both sides pay the same for memory that
// no longer fits the caches (the bricks' objects and transforms), and the ratio shows only how
// the stack's own cost grows with its height. `PlainWalk` is the geometry walking every brick
// below on each call, for comparison.
//
// Bricks are made before the clock runs (their colliders off, their world poses worked out, as
// they are in play), each under a holder of its own:
// taking an object out of a long list of siblings costs a search of that list, which belongs to
// the hierarchy, not to the stack.

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/machines/MachineInventory.h"

#include "kiln/core/Log.h"
#include "kiln/core/Routine.h"
#include "kiln/core/World.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

/// A stack with the base geometry (a single column on its origin), as the player's carried stack.
class CarriedStack : public Inventory<Brick> {
    KILN_OBJECT(CarriedStack, Inventory<Brick>)
};

/// The same stack with the column geometry as a plain walk over everything listed below.
class PlainWalkStack : public Inventory<Brick> {
    KILN_OBJECT(PlainWalkStack, Inventory<Brick>)
public:
    PositionAndRotation GetWantedPosition(Brick& item) override {
        kiln::Bounds b = item.GetInventoryBounds();
        float h = b.extents.y - b.center.y;
        for (const auto* list : {&stack, &incoming}) {
            for (const auto& r : *list) {
                if (r.Get() == &item) return Place(b, h);
                h += 2 * r->GetInventoryBounds().extents.y;
            }
        }
        return Place(b, h);
    }

private:
    PositionAndRotation Place(const kiln::Bounds& b, float h) {
        return PositionAndRotation(GetTransform().TransformPoint({-b.center.x, h, -b.center.z}),
                                   GetTransform().Rotation());
    }
};

struct Bench {
    std::unique_ptr<kiln::World> world = std::make_unique<kiln::World>(1);
    std::vector<Brick*> bricks;

    explicit Bench(int n) {
        const float heights[] = {0.4f, 1.2f, 0.36f};
        for (int i = 0; i < n; ++i) {
            kiln::Transform& holder = world->CreateObject("Holder").GetTransform();
            kiln::SceneObject& o = world->CreateObject("Brick");
            o.SetActive(false);
            o.GetTransform().SetParent(&holder, false);
            auto& box = o.AddComponent<kiln::BoxCollider>();
            box.SetSize({1, heights[i % 3], 1});
            // Ten thousand boxes in one spot would make the physics broadphase the workload.
            box.SetEnabled(false);
            auto& renderer = o.AddComponent<kiln::MeshRenderer>();
            Brick& brick = o.AddComponent<Brick>();
            brick.collider = kiln::Ref<kiln::BoxCollider>(&box);
            brick.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
            bricks.push_back(&brick);
            o.SetActive(true);
        }
        // In play a brick's world pose has been worked out (it moved, it was drawn) before a
        // stack takes it.
        for (Brick* b : bricks) benchmark::DoNotOptimize(b->GetTransform().Position());
    }
};

template <class Stack>
Stack& MakeStack(kiln::World& world, int columns) {
    kiln::SceneObject& o = world.CreateObject("Stack");
    Stack& stack = o.template AddComponent<Stack>();
    if constexpr (std::is_same_v<Stack, MachineInventory>) {
        for (int c = 0; c < columns; ++c) {
            kiln::SceneObject& foot = world.CreateObject("Column");
            foot.GetTransform().SetParent(&o.GetTransform());
            foot.GetTransform().SetLocalPosition({static_cast<float>(c), 0, 0});
            stack.stacks.emplace_back(&foot.GetTransform());
        }
    }
    return stack;
}

/// The producer's way in: counted as arriving, the carry asks its wanted pose on its first step.
kiln::Routine AskAndWait(kiln::Ref<Brick> brick, kiln::Ref<Inventory<Brick>> stack, float* sink) {
    *sink += stack->GetWantedPosition(*brick).position.y;
    co_await kiln::NextFrame();
}

enum class Way { AtOnce, Arriving };

constexpr int TotalBricks = 10000;

/// range(0): bricks per stack; the 10,000 bricks fill 10,000 / range(0) stacks.
template <class Stack>
void FillStacks(benchmark::State& state, Way way, int columns) {
    const int perStack = static_cast<int>(state.range(0));
    const int stackCount = TotalBricks / perStack;
    kiln::Log::SetStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>(TotalBricks);
        std::vector<Stack*> stacks;
        for (int s = 0; s < stackCount; ++s) stacks.push_back(&MakeStack<Stack>(*bench->world, columns));
        float sink = 0;
        state.ResumeTiming();
        for (int s = 0; s < stackCount; ++s) {
            Stack& stack = *stacks[static_cast<std::size_t>(s)];
            for (int i = s * perStack; i < (s + 1) * perStack; ++i) {
                Brick* brick = bench->bricks[static_cast<std::size_t>(i)];
                if (way == Way::AtOnce) {
                    sink += stack.GetWantedPosition(*brick).position.y;
                    stack.AddItem(*brick);
                } else {
                    stack.AddItem(*brick, AskAndWait(kiln::Ref<Brick>(brick),
                                                     kiln::Ref<Inventory<Brick>>(&stack), &sink));
                }
            }
        }
        benchmark::DoNotOptimize(sink);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["stacks"] = stackCount;
    state.counters["perBrick"] =
        benchmark::Counter(static_cast<double>(TotalBricks),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StackBaseColumnAtOnce(benchmark::State& s) {
    FillStacks<CarriedStack>(s, Way::AtOnce, 1);
}
void BM_StackMachineOneColumnAtOnce(benchmark::State& s) {
    FillStacks<MachineInventory>(s, Way::AtOnce, 1);
}
void BM_StackMachineTwoColumnsAtOnce(benchmark::State& s) {
    FillStacks<MachineInventory>(s, Way::AtOnce, 2);
}
void BM_StackMachineTwoColumnsArriving(benchmark::State& s) {
    FillStacks<MachineInventory>(s, Way::Arriving, 2);
}
void BM_StackPlainWalkAtOnce(benchmark::State& s) {
    FillStacks<PlainWalkStack>(s, Way::AtOnce, 1);
}

}  // namespace

BENCHMARK(BM_StackBaseColumnAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_StackMachineOneColumnAtOnce)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);
BENCHMARK(BM_StackMachineTwoColumnsAtOnce)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);
BENCHMARK(BM_StackMachineTwoColumnsArriving)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);
BENCHMARK(BM_StackPlainWalkAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(5);
