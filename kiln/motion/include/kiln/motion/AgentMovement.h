#pragma once
/// `AgentMovement`: a character that walks to a destination by itself. It follows a path of
/// corners, brakes so it stops at `stoppingDistance` from the last corner, and then raises
/// `Arrived` once, after the trigger notices of the step in which it arrived. A new destination
/// starts a new walk and a new arrival.
///
/// The path comes from the navigation mesh the agent stands on (`Navigation`); where no mesh
/// has been built it is the straight line. A destination the mesh can't reach (inside an
/// obstacle, off the ground, on ground not joined to the agent's) is replaced by the nearest
/// reachable point, with one warning naming the agent.

#include <vector>

#include "kiln/core/Event.h"
#include "kiln/motion/CharacterMovement.h"

namespace kiln {

class AgentMovement : public CharacterMovement {
    KILN_OBJECT(AgentMovement, CharacterMovement)
public:
    AgentMovement();

    float stoppingDistance = 0;  ///< how far from the destination it stops, units

    /// Walks to `destination` along the navigation mesh (see above). A non-finite one is
    /// refused with an error line.
    void SetDestination(Vec3 destination);
    /// Walks through `corners` in order; the last one is the destination. Empty: stops.
    void SetPath(std::vector<Vec3> corners);
    /// Gives up the walk (it slows to rest where it is), without an arrival.
    void Stop();

    bool HasPath() const { return walking; }
    /// The last corner of the current or the last walk.
    Vec3 Destination() const { return corners.empty() ? Vec3(0) : corners.back(); }
    /// Horizontal distance left along the path to where it will stop, units (0 when not walking).
    float RemainingDistance() const;
    const std::vector<Vec3>& Corners() const { return corners; }

    /// Raised, without arguments, when it reaches its destination.
    Event<>& Arrived() { return arrived; }

    void Reflect(FieldVisitor& v) override;
    void AfterStep() override;

protected:
    Vec3 WantedVelocity(float step) override;
    Vec3 LimitVelocity(Vec3 horizontal, float step) const override;

private:
    /// Horizontal distance from `from` to the corner being walked to, less the stopping distance
    /// at the last one.
    float LegLeft(Vec3 from) const;

    std::vector<Vec3> corners;
    std::size_t next = 0;
    bool walking = false;
    bool arrivedThisStep = false;
    Event<> arrived;
};

}  // namespace kiln
