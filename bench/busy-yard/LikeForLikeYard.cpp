/*
 * Runs a fixed brick workload as scene components. Producers make bricks that movers carry onto
 * stacks; the feeder hands settled ones to chop machines, each of which turns a brick into two
 * halves for the sink to destroy. The components reach each other through one YardState, which
 * holds the stacks, the counters and the game time. The constructor wires everything up, after
 * which each RunFrame call advances the time and lets the world call the hooks. The components
 * keep raw pointers into that state, so the world must not run frames once the yard object is
 * gone.
 */
#include "bench/busy-yard/LikeForLikeYard.h"

#include "bench/busy-yard/ArcFlight.h"
#include "bench/busy-yard/YardStack.h"
#include "kiln/core/Routine.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <cmath>
#include <limits>
#include <vector>

namespace busyyard {

using kiln::Quat;
using kiln::Transform;
using kiln::Vec3;

constexpr double Dt = 1.0 / 60.0;
constexpr int ProducerCount = 100;
constexpr int MachineCount = 20;
constexpr Vec3 FullBrick{1.0f, 0.4f, 1.0f};
constexpr Vec3 HalfBrick{1.0f, 0.4f, 0.5f};

class YardMovers;

/// What the yard's components share: the double-precision game time, the counters, the root.
struct YardState {
    kiln::World* world = nullptr;
    Transform* root = nullptr;
    double time = 0;
    std::int64_t bricksMade = 0, halvesMade = 0, bricksLive = 0;
    std::size_t routines = 0;
    YardMovers* movers = nullptr;
    std::vector<YardStack*> producerStacks, inputStacks, outputStacks;

    // Creating and freeing bricks has to go through this pair, or bricksLive drifts. The pose is
    // set after parenting because it is given in world space.
    Transform& MakeBrick(Vec3 position, Quat rotation) {
        Transform& brick = world->CreateObject("brick").GetTransform();
        brick.SetParent(root, false);
        brick.SetPositionAndRotation(position, rotation);
        ++bricksLive;
        return brick;
    }
    void Free(Transform& brick) {
        world->Destroy(brick.Owner());
        --bricksLive;
    }
};

/// Bricks moving in straight lines onto their stacks, stepped in the order they started.
class YardMovers : public kiln::Component {
    KILN_OBJECT(YardMovers, kiln::Component)
public:
    YardState* yard = nullptr;

    // The brick must already be counted as incoming on the stack, since Land takes it off that
    // list. This appends to the vector Update walks by reference, so it must not be called from
    // within that walk.
    void Start(Transform& brick, YardStack& stack, Vec3 target) {
        moving.push_back({&brick, &stack, target});
    }
    std::size_t Count() const { return moving.size(); }

protected:
    void Update() override {
        // One frame covers 5/60, about 0.083 units, and at most 1080/60 = 18 degrees, so a brick
        // spawned at 90 degrees is upright after five steps if its flight lasts that long.
        const float reach = static_cast<float>(5 * Dt);
        const float maxTurn = static_cast<float>(1080 * Dt);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < moving.size(); ++i) {
            const Move& m = moving[i];
            const Vec3 position = m.brick->Position();
            const Vec3 d = m.target - position;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Testing the distance before moving prevents overshoot and also keeps the division by
            // distance below from ever seeing zero.
            if (distance <= reach) {
                m.stack->Land(*m.brick);
                continue;
            }
            m.brick->SetPositionAndRotation(
                position + d / distance * reach,
                kiln::RotateTowards(m.brick->Rotation(), kiln::QuatIdentity, maxTurn));
            // Copied down only behind a landing: a move copied onto itself is a store read
            // back at once, which costs more than the move's own arithmetic.
            if (kept != i) moving[kept] = m;
            // Survivors close up in place and keep their starting order. With three moves of which
            // the second lands, the third is copied to slot 1 and the list shrinks to two; kept
            // never passes i, so no unread move is overwritten.
            ++kept;
        }
        moving.resize(kept);
    }

private:
    struct Move {
        Transform* brick;
        YardStack* stack;
        Vec3 target;
    };
    std::vector<Move> moving;
};

// Makes a brick about every six frames while its stack has room. Full counts bricks still in
// flight, so the stack's limit holds without a check on landing.
class YardProducer : public kiln::Component {
    KILN_OBJECT(YardProducer, kiln::Component)
public:
    YardState* yard = nullptr;
    YardStack* output = nullptr;
    Vec3 spawnPoint{0, 0, 0};

protected:
    void Update() override {
        if (phase < 1) phase += Dt / 0.1;  // a holding producer does not advance
        // A blocked producer keeps its phase at 1 or just above, so it makes a single brick in the
        // first frame that finds room, not a burst for the time it waited.
        if (phase < 1 || output->Full()) return;
        phase -= 1;
        Transform& brick = yard->MakeBrick(spawnPoint, kiln::AngleAxis(90, kiln::Axis::Up));
        ++yard->bricksMade;
        yard->movers->Start(brick, *output, output->AddIncoming(brick, FullBrick.y));
    }

private:
    double phase = 0;
};

/// Every 0.1 s hands each machine the top brick of a producer's stack, the producers taken in
/// turn.
class YardFeeder : public kiln::Component {
    KILN_OBJECT(YardFeeder, kiln::Component)
public:
    YardState* yard = nullptr;

protected:
    void Update() override {
        phase += Dt / 0.1;
        if (phase < 1) return;
        phase -= 1;
        for (int m = 0; m < MachineCount; ++m) {
            // Within a round the machines draw from producers five apart, so no two share one: in
            // round 3, machine 2 takes from producer 13. Five rounds visit all 100 producers once.
            YardStack& source =
                *yard->producerStacks[static_cast<std::size_t>((m * 5 + round) % ProducerCount)];
            // The machine goes without a brick this round; no other producer is tried.
            if (!source.HasSettled()) continue;
            yard->inputStacks[static_cast<std::size_t>(m)]->AddSettled(source.PopSettled(), FullBrick.y);
        }
        ++round;
    }

private:
    double phase = 0;
    int round = 0;
};

class YardChopMachine : public kiln::Component {
    KILN_OBJECT(YardChopMachine, kiln::Component)
public:
    YardState* yard = nullptr;
    YardStack* input = nullptr;
    YardStack* output = nullptr;
    Vec3 chopPoint{0, 0, 0};

protected:
    void LateUpdate() override {
        if (yard->time < lastWorkStart + 0.2 || !input->HasSettled()) return;
        lastWorkStart = yard->time;
        StartRoutine(Chop(input->PopSettled()));
    }

private:
    struct Half {
        Transform* brick;
        ArcFlight flight;
        bool landed = false;
    };

    // AddIncoming reserves the half's place on the output stack at once, so the second half made
    // is aimed at the next place even though the first is still flying.
    Half MakeHalf(Vec3 at) {
        Transform& brick = yard->MakeBrick(at, kiln::QuatIdentity);
        ++yard->halvesMade;
        return {&brick, ArcFlight(at, output->AddIncoming(brick, HalfBrick.y))};
    }
    void StepHalf(Half& half) {
        // A half that arrived early must not be stepped or landed again while the routine waits
        // for the other.
        if (half.landed) return;
        if (half.flight.Step(*half.brick, static_cast<float>(Dt))) {
            half.landed = true;
            output->Land(*half.brick);
        }
    }

    // Carries the brick to the chop point, holds it there for 0.3 s of game time, then replaces it
    // with two halves, a net gain of one live brick. The brick is held by reference across frames,
    // so nothing else may destroy it before Free.
    kiln::Routine Chop(Transform& brick) {
        ++yard->routines;
        brick.SetParent(yard->root, true);
        brick.SetRotation(kiln::QuatIdentity);
        ArcFlight flight(brick.Position(), chopPoint);
        while (!flight.Step(brick, static_cast<float>(Dt))) co_await kiln::NextFrame();

        const double until = yard->time + 0.3;
        while (yard->time < until) co_await kiln::NextFrame();

        yard->Free(brick);
        // The halves are 0.5 deep, so centres at -0.25 and +0.25 fill exactly the depth of the
        // full brick.
        Half a = MakeHalf(chopPoint + Vec3{0, 0, -0.25f});
        Half b = MakeHalf(chopPoint + Vec3{0, 0, 0.25f});
        for (;;) {
            StepHalf(a);
            StepHalf(b);
            if (a.landed && b.landed) break;
            co_await kiln::NextFrame();
        }
        --yard->routines;
    }

    // Minus infinity lets the first chop start as soon as a brick has settled.
    double lastWorkStart = -std::numeric_limits<double>::infinity();
};

/// Every 0.1 s takes the top finished half off each machine's output stack.
class YardSink : public kiln::Component {
    KILN_OBJECT(YardSink, kiln::Component)
public:
    YardState* yard = nullptr;

protected:
    void LateUpdate() override {
        phase += Dt / 0.1;
        if (phase < 1) return;
        phase -= 1;
        for (YardStack* output : yard->outputStacks)
            if (output->HasSettled()) yard->Free(output->PopSettled());
    }

private:
    double phase = 0;
};

namespace {

YardStack& MakeStack(kiln::World& world, Transform& parent, Vec3 offset, int columns, std::size_t capacity) {
    kiln::SceneObject& node = world.CreateObject("stack");
    node.GetTransform().SetParent(&parent, false);
    node.GetTransform().SetLocalPosition(offset);
    YardStack& stack = node.AddComponent<YardStack>();
    stack.Configure(columns, capacity);
    return stack;
}

kiln::SceneObject& MakeChild(kiln::World& world, std::string name, Transform& parent, Vec3 position) {
    kiln::SceneObject& o = world.CreateObject(std::move(name));
    o.GetTransform().SetParent(&parent, false);
    o.GetTransform().SetLocalPosition(position);
    return o;
}

}  // namespace

// Stacks are pushed in index order because the feeder looks them up by producer and machine
// number. Producer 37, for example, stands at x 42, z 18. The spawn and chop points are used as
// world positions but computed without the root's pose, so they fit only while the root stays at
// the origin.
LikeForLikeYard::LikeForLikeYard(kiln::World& w) : world(w), state(std::make_unique<YardState>()) {
    YardState& yard = *state;
    yard.world = &world;
    kiln::SceneObject& root = world.CreateObject("yard");
    yard.root = &root.GetTransform();

    // Component creation order is hook order: producers, moves and the feeder update in that
    // order; machines start their work after the routines have run, the sink last.
    for (int p = 0; p < ProducerCount; ++p) {
        const Vec3 at{6.0f * static_cast<float>(p % 10), 0, 6.0f * static_cast<float>(p / 10)};
        kiln::SceneObject& o = MakeChild(world, "producer", *yard.root, at);
        YardStack& out = MakeStack(world, o.GetTransform(), {3, 0, 0}, 2, 50);
        yard.producerStacks.push_back(&out);
        auto& producer = o.AddComponent<YardProducer>();
        producer.yard = &yard;
        producer.output = &out;
        producer.spawnPoint = at + Vec3{1.5f, 1, 0};
    }
    yard.movers = &root.AddComponent<YardMovers>();
    yard.movers->yard = &yard;
    root.AddComponent<YardFeeder>().yard = &yard;
    for (int m = 0; m < MachineCount; ++m) {
        const Vec3 at{5.0f * static_cast<float>(m), 0, -20};
        kiln::SceneObject& o = MakeChild(world, "chop", *yard.root, at);
        auto& machine = o.AddComponent<YardChopMachine>();
        machine.yard = &yard;
        // Unlimited because the feeder can bring ten bricks a second while the machine starts at
        // most five chops, so this stack may keep growing.
        machine.input = &MakeStack(world, o.GetTransform(), {-2, 0, 0}, 1, YardStack::Unlimited);
        machine.output = &MakeStack(world, o.GetTransform(), {2, 0, 0}, 2, YardStack::Unlimited);
        machine.chopPoint = at + Vec3{0, 1, 2};
        yard.inputStacks.push_back(machine.input);
        yard.outputStacks.push_back(machine.output);
    }
    root.AddComponent<YardSink>().yard = &yard;
}

// Defined here, where YardState is complete, because unique_ptr needs the full type to delete it.
LikeForLikeYard::~LikeForLikeYard() = default;

void LikeForLikeYard::RunFrame() {
    // Time moves first, so every timer checked during the frame sees the new time.
    state->time += Dt;
    world.RunFrame(static_cast<float>(Dt));
}

YardCounts LikeForLikeYard::Counts() const {
    const YardState& yard = *state;
    YardCounts c;
    c.bricksLive = yard.bricksLive;
    c.bricksMade = yard.bricksMade;
    c.halvesMade = yard.halvesMade;
    // Between frames this equals producerIncoming, as only producers start moves. Bricks held by a
    // chop routine are in bricksLive but in none of the stack counts.
    c.movers = yard.movers->Count();
    c.routines = yard.routines;
    for (const YardStack* s : yard.producerStacks) {
        c.producerSettled += s->SettledCount();
        c.producerIncoming += s->IncomingCount();
    }
    for (const YardStack* s : yard.inputStacks) c.inputSettled += s->SettledCount();
    for (const YardStack* s : yard.outputStacks) {
        c.outputSettled += s->SettledCount();
        c.outputIncoming += s->IncomingCount();
    }
    return c;
}

}  // namespace busyyard
