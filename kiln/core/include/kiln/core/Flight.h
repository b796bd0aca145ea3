#pragma once
/// Flights: a transform carried to a pose one step a frame, waited on by a routine.
///
/// Design note.
/// - A routine that only moves its object for many frames would be resumed every frame, its
///   state and coroutine frame read for one small step. A flight is that step without the
///   routine: `co_await flight` takes the first step at once and then leaves the flight in the
///   scheduler's next-frame list, in the place the routine's own next-frame wait would have
///   taken, where each routine phase steps it from a packed table (`FlightTable`). So flights
///   and routines step in the same order as before, and a yard of thousands of bricks in the
///   air reads each brick's table entry and transform and what a change of pose touches (its
///   object, its physics record), nothing of its routine.
/// - `StraightFlight`: each frame, if the transform is within `speed` × frame time of `to` the
///   flight ends (the pose is not touched), else it moves that far towards it and turns at most
///   `turnSpeed` × frame time towards `toRotation`, in one change of its pose. The routine
///   resumes in the routine phase in which the flight ends.
/// - `TimedFlight`: over `duration` seconds, linearly, the world position from where it is to
///   `to`, the rotation along the shorter arc to the Euler angles `toEuler` and the local scale
///   to `toScale` (each frame's fraction the elapsed game time over the duration, the first step
///   at 0, the last at the end values, as a linear tween sequence plays). The routine waits as a
///   condition does: it resumes in the condition pass of the routine phase in which the flight
///   ended, from the next frame on. A zero duration ends in the first step.
/// - `ArcFlight`: thrown at `velocity`, bent down by `gravity`: each frame, once it is falling
///   and no higher than `toHeight` the flight ends (the pose is not touched), else the upward
///   speed loses gravity × frame time and the position moves by velocity × frame time. The
///   routine resumes in the routine phase in which the flight ends.
/// - The transform must be on the object the awaiting routine runs on (the flight keeps a plain
///   pointer: the routine, and with it the flight, ends when the object goes). A flight that is
///   not so logs an error and ends at once.
/// - Name the flight before awaiting it (`kiln::StraightFlight fly(...); co_await fly;`): it owns
///   its table entry, and g++ 12 destroys a temporary made inside a `co_await` twice.

#include "kiln/core/Math.h"
#include "kiln/core/Routine.h"

#include <cstdint>
#include <vector>

namespace kiln {

class Clock;
class Transform;

/// One flight's state, as the table keeps it. What every step of a straight flight reads
/// comes first (one cache line); a timed flight's start values after it.
struct FlightRecord {
    enum class Kind : std::uint8_t { Straight, Timed, Arc };
    Transform* transform = nullptr;
    std::uint32_t generation = 0;  ///< grows each time the table entry is let go
    Kind kind = Kind::Straight;
    bool begun = false;
    bool done = false;
    Vec3 to{0, 0, 0};
    Quat toRotation = QuatIdentity;
    float speed = 0;  ///< straight: units per second
    float turnSpeed = 0;  ///< straight: degrees per second
    float duration = 0;  ///< timed: seconds, never negative
    float gravity = 0;  ///< arc: units per second², taken off the upward speed each frame
    Vec3 velocity{0, 0, 0};  ///< arc: units per second
    // Timed flights: the end scale, and the start values the first step takes.
    Vec3 toScale{1, 1, 1};
    Vec3 fromPosition{0, 0, 0};
    Vec3 fromScale{1, 1, 1};
    Quat fromRotation = QuatIdentity;
    double startTime = 0;

    /// Takes one frame's step; true when the flight has ended.
    bool Step(const Clock& clock);
};

/// The flights waiting in one scheduler, packed; entries are reused once let go.
class FlightTable {
public:
    static constexpr std::uint32_t None = ~0u;

    /// A copy of `flight` in the table; its index.
    std::uint32_t Add(const FlightRecord& flight);
    /// Lets the entry go: the scheduler drops its wait when it next comes to it.
    void Release(std::uint32_t index);
    bool Current(std::uint32_t index, std::uint32_t generation) const {
        return index < records.size() && records[index].generation == generation;
    }
    FlightRecord& operator[](std::uint32_t index) { return records[index]; }
    const FlightRecord& operator[](std::uint32_t index) const { return records[index]; }
    /// Entries in use (for tests).
    std::size_t Count() const { return records.size() - freeSlots.size(); }

private:
    std::vector<FlightRecord> records;
    std::vector<std::uint32_t> freeSlots;
};

/// The awaitable part both flights share: the first step at once, the rest from the table.
class Flight {
public:
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;
    ~Flight();

    bool await_ready() const { return false; }
    /// Takes the first step; false (the routine goes on at once) when that ended the flight.
    bool await_suspend(Routine::Handle h);
    void await_resume() const {}

protected:
    /// Puts `record` in the table of the scheduler of its transform's World at once, so the
    /// routine's frame holds no more than where it is.
    explicit Flight(const FlightRecord& record);

private:
    FlightTable* table;
    std::uint32_t index;
};

class StraightFlight : public Flight {
public:
    StraightFlight(Transform& transform, Vec3 to, Quat toRotation, float speed, float turnSpeed);
};

class TimedFlight : public Flight {
public:
    TimedFlight(Transform& transform, Vec3 to, Vec3 toEuler, Vec3 toScale, float duration);
};

class ArcFlight : public Flight {
public:
    ArcFlight(Transform& transform, Vec3 velocity, float gravity, float toHeight);
};

}  // namespace kiln
