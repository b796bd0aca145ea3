/*
 * Steers a character along a list of corners, taken from a navigation mesh or given directly.
 * SetDestination turns a point into corners and hands them to SetPath, which restarts the walk at
 * the first. In each move the base class asks WantedVelocity, which also advances the corner index
 * and detects arrival, and then LimitVelocity, which trims the accelerated result. AfterStep turns
 * the arrival flag into the event, so it has to run after the move.
 */
#include "kiln/motion/AgentMovement.h"

#include <algorithm>
#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/nav/Navigation.h"
#include "kiln/physics/Describe.h"

namespace kiln {
namespace {
constexpr float ArriveTolerance = 1e-3f;  ///< units: closer than this counts as there
}  // namespace

// Replaces the base defaults of 5, 20 and 720 with gentler ones; braking from full speed then
// takes 3.5² / (2 · 8), about 0.77 units.
AgentMovement::AgentMovement() {
    speed = 3.5f;
    acceleration = 8;
    turnSpeed = 120;
}

void AgentMovement::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("arrived", arrived);
}

void AgentMovement::SetDestination(Vec3 destination) {
    if (!IsFinite(destination)) {
        Log::Error("AgentMovement on '{}': destination {} is not finite", ObjectPath(Owner()),
                   Describe(destination));
        return;
    }
    const Vec3 from = GetTransform().Position();
    const Navigation* navigation = GetWorld().FindService<Navigation>();
    const NavMesh* mesh = navigation ? navigation->MeshAt(from) : nullptr;
    if (!mesh) {
        SetPath({destination});
        return;
    }
    NavPath path = mesh->FindPath(from, destination);
    switch (path.result) {
        case NavPath::Result::Complete: break;
        case NavPath::Result::Partial:
            // The message reads the last corner, so a Partial result must come with at least one.
            Log::Warning(
                "AgentMovement on '{}': destination {} can't be reached; walking to the nearest reachable "
                "point {}",
                ObjectPath(Owner()), Describe(destination), Describe(path.corners.back()));
            break;
        case NavPath::Result::OffMesh:
            Log::Warning(
                "AgentMovement on '{}': it stands at {}, off the navigation mesh; walking straight to {}",
                ObjectPath(Owner()), Describe(from), Describe(destination));
            path.corners = {destination};
            break;
    }
    SetPath(std::move(path.corners));
}

void AgentMovement::SetPath(std::vector<Vec3> path) {
    // Every corner is checked before a member changes, so a refused path leaves the current walk
    // going.
    for (Vec3 c : path) {
        if (!IsFinite(c)) {
            Log::Error("AgentMovement on '{}': path corner {} is not finite; the path is refused",
                       ObjectPath(Owner()), Describe(c));
            return;
        }
    }
    corners = std::move(path);
    next = 0;
    walking = !corners.empty();
    // Drops an arrival that was flagged but not yet raised, so the old walk's event can't fire for
    // the new path.
    arrivedThisStep = false;
}

void AgentMovement::Stop() {
    // The corners stay, so Destination still answers; WantedVelocity now returns zero and the base
    // class slows the character down.
    walking = false;
}

// Needs a non-empty path. The result is negative inside the stopping distance: 2 units from the
// last corner with a stoppingDistance of 3 gives -1, so callers clamp it or compare with <=.
float AgentMovement::LegLeft(Vec3 from) const {
    float d = glm::length(Flat(corners[next] - from));
    return next + 1 == corners.size() ? d - stoppingDistance : d;
}

float AgentMovement::RemainingDistance() const {
    if (!walking) return 0;
    Vec3 from = GetTransform().Position();
    float total = std::max(LegLeft(from), 0.0f);
    for (std::size_t i = next; i + 1 < corners.size(); ++i)
        total += glm::length(Flat(corners[i + 1] - corners[i]));
    // On the last leg LegLeft has already taken the stopping distance off; doing it again would
    // count it twice. Legs of 4 and 6 with a stoppingDistance of 1 leave 9.
    if (next + 1 < corners.size()) total -= stoppingDistance;
    return std::max(total, 0.0f);
}

Vec3 AgentMovement::WantedVelocity(float step) {
    if (!walking) return Vec3(0);
    Vec3 from = GetTransform().Position();
    // A corner on the way counts as reached within one step's walk of it.
    float reach = std::max(ArriveTolerance, CurrentSpeed() * step);
    while (next + 1 < corners.size() && LegLeft(from) <= reach) ++next;
    float left = LegLeft(from);
    // Arrival uses the fixed tolerance and not the step-sized reach, so the last corner isn't cut
    // short as the others may be.
    if (next + 1 == corners.size() && left <= ArriveTolerance) {
        walking = false;
        arrivedThisStep = true;
        return Vec3(0);
    }
    Vec3 to = Flat(corners[next] - from);
    float length = glm::length(to);
    if (length < 1e-6f) return Vec3(0);
    // Brake so that it can stop at the last corner with its own deceleration.
    float remaining = RemainingDistance();
    // The last term keeps one step from covering more than what is left. With an acceleration of
    // 8, 1 unit left allows a braking speed of 4, so the default speed of 3.5 rules; 0.25 units
    // left allows only 2.
    float cap = std::min({speed, std::sqrt(2 * acceleration * remaining), remaining / step});
    return to / length * cap;
}

Vec3 AgentMovement::LimitVelocity(Vec3 horizontal, float step) const {
    // In the arrival step any leftover speed is cut to zero at once; without a walk the velocity
    // passes through, so the character coasts to rest.
    if (!walking) return arrivedThisStep ? Vec3(0) : horizontal;
    // Never step past the point where it should stop.
    float left = std::max(LegLeft(GetTransform().Position()), 0.0f);
    if (next + 1 < corners.size()) return horizontal;
    float s = glm::length(horizontal) * step;
    // Scales the speed and keeps the direction: a step of 0.07 units with 0.035 left halves the
    // velocity.
    return s > left && s > 0 ? horizontal * (left / s) : horizontal;
}

void AgentMovement::AfterStep() {
    if (!arrivedThisStep) return;
    // Cleared before the handlers run, because they may start a new walk.
    arrivedThisStep = false;
    arrived.Invoke();
}

}  // namespace kiln
