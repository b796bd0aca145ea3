/*
 * Moves a Transform along a path while the routine that awaits it stays suspended. A flight's
 * constructor copies its record into the World's FlightTable and its destructor frees the slot, so
 * the flight must outlive the wait. Awaiting it takes the first step at once; if that doesn't
 * finish the path, the scheduler gets the slot's index and calls Step in later frames until it
 * returns true.
 */
#include "kiln/core/Flight.h"

#include "kiln/core/Clock.h"
#include "kiln/core/Component.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <cmath>

namespace kiln {

bool FlightRecord::Step(const Clock& clock) {
    Transform& t = *transform;
    if (kind == Kind::Arc) {
        // Tested before the move, so a falling arc ends in the step after it reaches `to.y` or
        // below and keeps that position; a rising one passes the height freely.
        if (velocity.y <= 0 && t.Position().y <= to.y) return true;
        const float step = clock.DeltaTime();
        velocity.y -= gravity * step;
        t.SetPosition(t.Position() + velocity * step);
        return false;
    }
    if (kind == Kind::Straight) {
        const float step = clock.DeltaTime();
        const Vec3 position = t.Position();
        // Ends without moving once the rest fits in one step: at speed 6 and a step of 0.5, from 3
        // units away.
        if (glm::distance(position, to) <= speed * step) return true;
        t.SetPositionAndRotation(MoveTowards(position, to, speed * step),
                                 RotateTowards(t.Rotation(), toRotation, turnSpeed * step));
        return false;
    }
    // As a sequence of three linear tweens plays (move, turn, scale, joined): the start values
    // taken at the first step, the fraction the elapsed game time over the duration (a hair
    // short of the end counts as the end), the end values exactly at the end.
    const double now = clock.Time();
    if (!begun) {
        begun = true;
        startTime = now;
        fromPosition = t.Position();
        fromRotation = t.Rotation();
        fromScale = t.LocalScale();
    }
    constexpr double Tolerance = 1e-6;  // game time sums of float steps land a hair short
    const double total = duration;
    double elapsed = now - startTime;
    if (elapsed + Tolerance >= total) elapsed = total;
    // A duration of 0 must not reach the division, as 0 / 0 is not a number. With a duration of 2,
    // 0.5 elapsed gives 0.25.
    const float fraction = duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / duration));
    const bool end = fraction >= 1;
    // A quaternion and its negative are the same rotation; the one whose dot is not negative gives
    // the shorter turn.
    const Quat shorter = glm::dot(fromRotation, toRotation) < 0 ? -toRotation : toRotation;
    // One change of the pose for the move and the turn (the same local values two would give).
    t.SetPositionAndRotation(end ? to : fromPosition + (to - fromPosition) * fraction,
                             end ? toRotation : glm::normalize(glm::slerp(fromRotation, shorter, fraction)));
    t.SetLocalScale(end ? toScale : fromScale + (toScale - fromScale) * fraction);
    return elapsed >= total;
}

std::uint32_t FlightTable::Add(const FlightRecord& flight) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
    }
    // The slot's generation must outlast the copy, which overwrites the whole record.
    const std::uint32_t generation = records[index].generation;
    records[index] = flight;
    records[index].generation = generation;
    return index;
}

void FlightTable::Release(std::uint32_t index) {
    FlightRecord& r = records[index];
    // A new generation makes waits still queued for this slot stale, so the scheduler drops them
    // even after the slot is reused.
    const std::uint32_t generation = r.generation + 1;
    r = FlightRecord();
    r.generation = generation;
    freeSlots.push_back(index);
}

Flight::Flight(const FlightRecord& record)
    : table(&record.transform->Owner().GetWorld().Routines().Flights()), index(table->Add(record)) {}

Flight::~Flight() {
    table->Release(index);
}

// Returning false resumes the routine at once: for another object's transform, which is left
// unmoved, and for a flight over at its first step.
bool Flight::await_suspend(Routine::Handle h) {
    RoutineState& s = *h.promise().state;
    Transform& moved = *(*table)[index].transform;
    if (&moved.Owner() != &s.owner->Owner()) {
        Log::Error(
            "A flight of '{}' was awaited by a routine on '{}': a flight moves its routine's own object",
            moved.Owner().Name(), s.owner->Owner().Name());
        return false;
    }
    if ((*table)[index].Step(s.world->GetClock())) return false;
    s.world->Routines().WaitFlight(s, index);
    return true;
}

StraightFlight::StraightFlight(Transform& transform, Vec3 to, Quat toRotation, float speed, float turnSpeed)
    : Flight([&] {
          FlightRecord r;
          r.kind = FlightRecord::Kind::Straight;
          r.transform = &transform;
          r.to = to;
          r.toRotation = toRotation;
          r.speed = speed;
          r.turnSpeed = turnSpeed;
          return r;
      }()) {}

TimedFlight::TimedFlight(Transform& transform, Vec3 to, Vec3 toEuler, Vec3 toScale, float duration)
    : Flight([&] {
          FlightRecord r;
          r.kind = FlightRecord::Kind::Timed;
          r.transform = &transform;
          r.to = to;
          r.toRotation = Euler(toEuler);
          r.toScale = toScale;
          // Infinite, NaN and negative durations become 0, which ends in the first step with the
          // end values set.
          r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
          return r;
      }()) {}

ArcFlight::ArcFlight(Transform& transform, Vec3 velocity, float gravity, float toHeight)
    : Flight([&] {
          FlightRecord r;
          r.kind = FlightRecord::Kind::Arc;
          r.transform = &transform;
          r.velocity = velocity;
          r.gravity = gravity;
          // Step reads only the height of an arc's target.
          r.to = Vec3(0, toHeight, 0);
          return r;
      }()) {}

}  // namespace kiln
