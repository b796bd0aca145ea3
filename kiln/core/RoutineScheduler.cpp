#include "kiln/core/RoutineScheduler.h"

#include "kiln/core/Assert.h"
#include "kiln/core/Clock.h"
#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <utility>

namespace kiln {

// Timed waits are due when the clock reaches them; the tolerance absorbs the rounding of
// summed frame steps (30 steps of 1/60 s make a 0.5 s wait due in the 30th frame).
static constexpr double TimeTolerance = 1e-9;

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    auto s = std::make_shared<RoutineState>();
    s->coroutine = routine.Release();
    s->coroutine.promise().state = s.get();
    s->owner = &owner;
    s->world = &owner.GetWorld();
    s->self = s;
    s->nextOnOwner = owner.firstRoutine;
    if (owner.firstRoutine) owner.firstRoutine->prevOnOwner = s.get();
    owner.firstRoutine = s.get();
    ++running;
    RoutineHandle handle(s);
    Resume(Entry{s, s->waitSerial});
    return handle;
}

RoutineScheduler::Entry RoutineScheduler::EntryFor(RoutineState& s) {
    return Entry{s.self, s.waitSerial};
}

void RoutineScheduler::Resume(const Entry& e) {
    RoutineState& s = *e.state;
    if (s.done || s.waitSerial != e.serial) return;  // stopped, or this wait is over
    std::shared_ptr<RoutineState> keep = e.state;
    World::HookScope hook(*s.world);
    ++s.waitSerial;
    s.executing = true;
    s.coroutine.resume();
    s.executing = false;
    if (s.coroutine.done())
        Finish(keep, !s.stopRequested);
    else if (s.stopRequested)
        Finish(keep, false);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    if (s->executing) {
        s->stopRequested = true;  // it stops at its next wait
        return;
    }
    Finish(s, false);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, bool ended) {
    if (state->done) return;
    // `state` may be the state's own reference, which is let go below.
    const std::shared_ptr<RoutineState> s = state;
    s->done = true;
    --running;
    // Leave the owner's list.
    Component& owner = *s->owner;
    if (s->prevOnOwner)
        s->prevOnOwner->nextOnOwner = s->nextOnOwner;
    else
        owner.firstRoutine = s->nextOnOwner;
    if (s->nextOnOwner) s->nextOnOwner->prevOnOwner = s->prevOnOwner;
    s->prevOnOwner = s->nextOnOwner = nullptr;
    s->self.reset();
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    s->coroutine.destroy();
    s->coroutine = {};
    if (!ended) return;  // a stopped routine leaves its waiters waiting
    for (auto& [w, serial] : waiters) Resume(Entry{w, serial});
}

void RoutineScheduler::WaitNextFrame(RoutineState& s) {
    nextFrame.push_back(FrameWait{EntryFor(s), clock.FrameCount()});
}

void RoutineScheduler::WaitFlight(RoutineState& s, std::uint32_t flight) {
    const FlightRecord& f = flights[flight];
    const std::uint32_t generation = f.generation;
    if (f.kind != FlightRecord::Kind::Timed) {
        nextFrame.push_back(FrameWait{EntryFor(s), clock.FrameCount(), flight, generation});
        return;
    }
    nextFrame.push_back(FrameWait{Entry{}, clock.FrameCount(), flight, generation});
    conditions.push_back(Condition{EntryFor(s), {}, clock.FrameCount(), flight, generation});
}

void RoutineScheduler::WaitSeconds(RoutineState& s, double seconds) {
    Timer t{clock.Time() + seconds, timerOrder++, EntryFor(s)};
    if (inRoutinePhase)
        timersStartedInPhase.push_back(std::move(t));  // due at the next routine phase at the earliest
    else
        timers.push(std::move(t));
}

void RoutineScheduler::WaitPhysicsStep(RoutineState& s) {
    physicsWaits.push_back(EntryFor(s));
}

void RoutineScheduler::WaitCondition(RoutineState& s, std::function<bool()> condition) {
    conditions.push_back(Condition{EntryFor(s), std::move(condition), clock.FrameCount()});
}

void RoutineScheduler::WaitRoutine(RoutineState& waiter, RoutineState& awaited) {
    awaited.waiters.emplace_back(EntryFor(waiter).state, waiter.waitSerial);
}

namespace {

// Hands the entries of `waiting` to `each` as one batch; `each` may add to `waiting` again.
// The batch and the list trade places and keep their room, so a steady number of waits
// allocates nothing; a frame run from inside a routine, while `spare` is in use, takes a list of
// its own. The routines' states and coroutine frames (and the flights' transforms) lie
// scattered over the heap and a busy frame reaches thousands of them, so the batch asks
// `ahead` for what the entries twelve, eight and four on will read first, next and last
// (stages 0, 1 and 2): their cache misses overlap instead of coming one after another. A
// prefetch never faults, so a frame that is gone by then costs nothing.
template <class T, class Each, class Ahead>
void TakeBatch(std::vector<T>& waiting, std::vector<T>& spare, Ahead ahead, Each each) {
    if (waiting.empty()) return;
    std::vector<T> nested;
    std::vector<T>& batch = spare.empty() ? spare : nested;
    batch.swap(waiting);
    const std::size_t n = batch.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 12 < n) ahead(batch[i + 12], 0);
        if (i + 8 < n) ahead(batch[i + 8], 1);
        if (i + 4 < n) ahead(batch[i + 4], 2);
        each(batch[i]);
    }
    batch.clear();
}

/// A routine's state eight entries on, its coroutine frame four on.
void AheadOf(const std::shared_ptr<RoutineState>& state, int stage) {
    if (stage == 1)
        __builtin_prefetch(state.get());
    else if (stage == 2)
        __builtin_prefetch(state->coroutine.address());
}

/// Every cache line of `*p`, which need not start on one.
template <class T>
void PrefetchWhole(const T* p) {
    const char* first = reinterpret_cast<const char*>(p);
    for (const char* at = first; at < first + sizeof(T); at += 64) __builtin_prefetch(at);
    __builtin_prefetch(first + sizeof(T) - 1);
}

}  // namespace

void RoutineScheduler::RunRoutinePhase() {
    KILN_ASSERT(world.InFrame(), "the routine phase was run outside World::RunFrame");
    inRoutinePhase = true;
    std::int64_t frame = clock.FrameCount();

    // Next-frame waits that began in an earlier frame, and flights, each in its place.
    TakeBatch(
        nextFrame, nextFrameBatch,
        [&](const FrameWait& wait, int stage) {
            if (wait.flight == FlightTable::None) {
                AheadOf(wait.entry.state, stage);
                return;
            }
            // A flight reads its entry, then its transform, then the transform's object and
            // what the transform's watcher keeps of it.
            if (stage == 0) {
                __builtin_prefetch(&flights[wait.flight]);
                return;
            }
            if (!flights.Current(wait.flight, wait.generation)) return;
            const Transform& t = *flights[wait.flight].transform;
            if (stage == 1) {
                PrefetchWhole(&t);
                return;
            }
            PrefetchWhole(&t.Owner());
            if (const TransformWatcher* watcher = world.GetTransformWatcher()) watcher->Prefetch(t);
        },
        [&](FrameWait& wait) {
            if (wait.flight != FlightTable::None) {
                if (!flights.Current(wait.flight, wait.generation)) return;  // its routine ended
                FlightRecord& flight = flights[wait.flight];
                if (wait.since < frame && flight.Step(clock)) {
                    flight.done = true;
                    if (wait.entry.state) Resume(wait.entry);
                    return;
                }
            } else if (wait.since < frame) {
                Resume(wait.entry);
                return;
            }
            nextFrame.push_back(std::move(wait));
        });

    // Timed waits that are due, earliest first.
    double now = clock.Time() + TimeTolerance;
    while (!timers.empty() && timers.top().due <= now) {
        // top() is const: take the entry out before popping so no reference count moves.
        Entry e = std::move(const_cast<Timer&>(timers.top()).entry);
        timers.pop();
        Resume(e);
    }

    // Conditions: each waiting one is asked once.
    TakeBatch(
        conditions, conditionsBatch,
        [&](const Condition& c, int stage) {
            if (c.flight == FlightTable::None)
                AheadOf(c.entry.state, stage);
            else if (stage == 1)
                __builtin_prefetch(&flights[c.flight]);
        },
        [&](Condition& c) {
            if (c.flight != FlightTable::None) {
                if (!flights.Current(c.flight, c.generation)) return;  // its routine was stopped
                if (c.since < frame && flights[c.flight].done)
                    Resume(c.entry);
                else
                    conditions.push_back(std::move(c));
                return;
            }
            if (c.entry.state->done || c.entry.state->waitSerial != c.entry.serial) return;
            if (c.since < frame && c.condition())
                Resume(c.entry);
            else
                conditions.push_back(std::move(c));
        });

    inRoutinePhase = false;
    for (auto& t : timersStartedInPhase) timers.push(std::move(t));
    timersStartedInPhase.clear();
}

void RoutineScheduler::RunPhysicsStepPhase() {
    KILN_ASSERT(world.InFrame(), "the physics-step routine phase was run outside World::RunFrame");
    TakeBatch(
        physicsWaits, physicsWaitsBatch, [](const Entry& e, int stage) { AheadOf(e.state, stage); },
        [&](Entry& e) { Resume(e); });
}

}  // namespace kiln
