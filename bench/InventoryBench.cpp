// Filling one stack with n bricks one by one, each asking where it goes: the cost per brick
// must not grow with the bricks below it (10,000 bricks at most 12 times the cost of 1,000).
//
//   brickworks_bench --benchmark_filter=Stack
//
// Bricks are made before the clock runs, children of a holder in reverse order so that taking
// each one off the holder does not shift its siblings (that cost belongs to the hierarchy, not
// the stack).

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

struct Bench {
    std::unique_ptr<kiln::World> world = std::make_unique<kiln::World>(1);
    std::vector<Brick*> bricks;

    explicit Bench(int n) {
        kiln::Transform& holder = world->CreateObject("Holder").GetTransform();
        const float heights[] = {0.4f, 1.2f, 0.36f};
        std::vector<kiln::SceneObject*> made;
        for (int i = 0; i < n; ++i) {
            kiln::SceneObject& o = world->CreateObject("Brick");
            o.SetActive(false);
            auto& box = o.AddComponent<kiln::BoxCollider>();
            box.SetSize({1, heights[i % 3], 1});
            auto& renderer = o.AddComponent<kiln::MeshRenderer>();
            Brick& brick = o.AddComponent<Brick>();
            brick.collider = kiln::Ref<kiln::BoxCollider>(&box);
            brick.meshRenderer = kiln::Ref<kiln::MeshRenderer>(&renderer);
            made.push_back(&o);
            bricks.push_back(&brick);
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            (*it)->GetTransform().SetParent(&holder, false);
            (*it)->SetActive(true);
        }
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

template <class Stack>
void FillOneStack(benchmark::State& state, Way way, int columns) {
    const int n = static_cast<int>(state.range(0));
    kiln::Log::SetStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>(n);
        Stack& stack = MakeStack<Stack>(*bench->world, columns);
        float sink = 0;
        state.ResumeTiming();
        for (Brick* brick : bench->bricks) {
            if (way == Way::AtOnce) {
                sink += stack.GetWantedPosition(*brick).position.y;
                stack.AddItem(*brick);
            } else {
                stack.AddItem(*brick, AskAndWait(kiln::Ref<Brick>(brick), kiln::Ref<Inventory<Brick>>(&stack), &sink));
            }
        }
        benchmark::DoNotOptimize(sink);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["perBrick"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

void BM_StackBaseColumnAtOnce(benchmark::State& s) { FillOneStack<CarriedStack>(s, Way::AtOnce, 1); }
void BM_StackMachineOneColumnAtOnce(benchmark::State& s) { FillOneStack<MachineInventory>(s, Way::AtOnce, 1); }
void BM_StackMachineTwoColumnsAtOnce(benchmark::State& s) { FillOneStack<MachineInventory>(s, Way::AtOnce, 2); }
void BM_StackMachineTwoColumnsArriving(benchmark::State& s) { FillOneStack<MachineInventory>(s, Way::Arriving, 2); }

}  // namespace

BENCHMARK(BM_StackBaseColumnAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_StackMachineOneColumnAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_StackMachineTwoColumnsAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_StackMachineTwoColumnsArriving)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(30);
