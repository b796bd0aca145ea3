#pragma once
/// The queues that hold waiting routines until they are due; one per World.
/// See Routine.h for the rules it keeps.

#include "kiln/core/Flight.h"
#include "kiln/core/Routine.h"

#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace kiln {

class Clock;
class World;

class RoutineScheduler {
public:
    RoutineScheduler(const World& owner, const Clock& gameClock) : world(owner), clock(gameClock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` on `owner` and runs its first step now.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops one routine; a routine that is running right now stops at its next wait.
    void Stop(const std::shared_ptr<RoutineState>& state);

    /// The routine phase of a frame: next-frame waits, then due timed waits, then conditions.
    /// Waits that begin during the phase are due in a later frame at the earliest. Run by
    /// `World::RunFrame` only (`KILN_ASSERT`: inside the frame).
    void RunRoutinePhase();
    /// Right after a physics step: routines waiting for one. Run by `World::RunFrame` only.
    void RunPhysicsStepPhase();

    // Called by the awaitables.
    void WaitNextFrame(RoutineState& s);
    void WaitSeconds(RoutineState& s, double seconds);
    void WaitPhysicsStep(RoutineState& s);
    void WaitCondition(RoutineState& s, std::function<bool()> condition);
    void WaitRoutine(RoutineState& waiter, RoutineState& awaited);
    /// The flight at `flight` in `Flights()` is stepped in the next-frame list from the next
    /// frame on; a straight or arc flight resumes `s` in the phase it ends in, a timed one ends its
    /// condition wait (Flight.h).
    void WaitFlight(RoutineState& s, std::uint32_t flight);

    /// The flights waiting in this scheduler.
    FlightTable& Flights() { return flights; }

    /// Routines started and not yet ended, for tests and the frame-time overlay.
    std::size_t RunningCount() const { return running; }

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        std::uint64_t serial;
    };
    struct Timer {
        double due;
        std::uint64_t order;  ///< keeps timers with equal due times in the order they began
        Entry entry;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    /// A next-frame wait: a routine's, or a flight's (stepped in its place in the list).
    struct FrameWait {
        Entry entry;  ///< none for a timed flight, whose routine waits as a condition
        std::int64_t since;  ///< the frame the wait began in
        std::uint32_t flight = FlightTable::None;
        std::uint32_t generation = 0;  ///< the flight's, when the wait began
    };
    struct Condition {
        Entry entry;
        std::function<bool()> condition;  ///< none for a timed flight's routine
        std::int64_t since;  ///< the frame the wait began in: asked from the next frame on
        /// A timed flight's routine waits for the flight's end: asked of the flight's table entry,
        /// which goes when the routine is stopped.
        std::uint32_t flight = FlightTable::None;
        std::uint32_t generation = 0;
    };

    Entry EntryFor(RoutineState& s);
    void Resume(const Entry& e);
    void Finish(const std::shared_ptr<RoutineState>& s, bool ended);

    const World& world;
    const Clock& clock;
    std::size_t running = 0;
    bool inRoutinePhase = false;
    std::vector<FrameWait> nextFrame;
    std::vector<FrameWait> nextFrameBatch;  ///< the waits being resumed
    FlightTable flights;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers;
    std::vector<Timer> timersStartedInPhase;
    std::uint64_t timerOrder = 0;
    std::vector<Entry> physicsWaits, physicsWaitsBatch;
    std::vector<Condition> conditions, conditionsBatch;
};

}  // namespace kiln
